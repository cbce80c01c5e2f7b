#pragma once
// A text document that takes its pictures only from what it holds: a "data:" URL is decoded, and every
// other name (a file: URL, a relative path, a web address) gives nothing. Pasted HTML may name any local
// file, even an endless one, which would otherwise be read into the footer and sent on to the host.
#include <QTextDocument>

namespace rtf {

class SelfContainedDocument : public QTextDocument {
  public:
    using QTextDocument::QTextDocument;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

// The bytes of a "data:" URL (base64 or percent-encoded), or nothing for any other URL.
QVariant DataUrlBytes(const QUrl& url);

}  // namespace rtf
