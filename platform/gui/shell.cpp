/*
 * Routes the shell services through replaceable function slots. An empty slot falls back to the
 * desktop: QDesktopServices for opening, QCursor for the pointer. ShellOpen always filters the
 * target through OpenableLink first, so neither the desktop nor a replacement ever receives a
 * refused target.
 */
#include "platform/gui/shell.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>

namespace gui {

namespace {

ShellOpenFunction& OpenFn() {
    static ShellOpenFunction fn;
    return fn;
}

PointerFunction& PointerFn() {
    static PointerFunction fn;
    return fn;
}

ShellOpenResult DesktopOpen(const QString& link) {
    // A false result from QDesktopServices is reported as no associated program.
    return QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode)) ? ShellOpenResult::Ok
                                                                   : ShellOpenResult::NoAssociation;
}

}  // namespace

QString OpenableLink(const QString& target) {
    QString link = target.trimmed();
    if (link.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        link.prepend(QStringLiteral("https://"));
    const QUrl url(link, QUrl::StrictMode);
    // Strict parsing rejects malformed text instead of repairing it, and a rejected text yields
    // empty.
    if (!url.isValid()) return {};
    const QString scheme = url.scheme().toLower();
    // A web link without a host is refused, as is a mailto link without an address.
    if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty())
        return link;
    if (scheme == QStringLiteral("mailto") && !url.path().isEmpty()) return link;
    return {};
}

ShellOpenResult ShellOpen(const QString& target) {
    const QString link = OpenableLink(target);
    if (link.isEmpty()) return ShellOpenResult::Failed;
    // The replacement receives the trimmed, possibly prefixed link, not the raw target.
    return OpenFn() ? OpenFn()(link) : DesktopOpen(link);
}

void SetShellOpen(ShellOpenFunction fn) {
    OpenFn() = std::move(fn);
}

QPoint PointerPosition() {
    return PointerFn() ? PointerFn()() : QCursor::pos();
}

void SetPointerPosition(PointerFunction fn) {
    PointerFn() = std::move(fn);
}

void Beep() {
    QApplication::beep();
}

}  // namespace gui
