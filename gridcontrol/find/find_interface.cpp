/*
 * Builds and wires the find bar. The constructor creates the term box, buttons, label and progress
 * bar, hooks their events, and gives the scan this form as its client together with the shared
 * bookmark list. The scan drives the form back through the client methods (balloon, result label,
 * progress, searching state, history), and the bookmark list's flag changes return through
 * MirrorStepButtons. The term history and the auto check box come from SearchHistory files in the
 * history folder, which starts as the program's folder.
 */
#include "gridcontrol/find/find_interface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include "gridcontrol/find/custom_grid_finder.h"
#include "gridcontrol/find/find_balloon.h"
#include "gridcontrol/find/search_history.h"
#include "platform/core/paths.h"
#include "platform/gui/placement.h"
#include "platform/gui/registry.h"

namespace gridcontrol {

namespace {

// A small black arrow on the transparent colour (the glyph's bottom-left pixel).
QImage StepGlyph(bool right) {
    QImage image(8, 8, QImage::Format_RGB32);
    // The arrows never touch column 0, so the bottom-left pixel keeps this fill and sets the
    // transparent colour.
    image.fill(QColor(128, 128, 0));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPolygon arrow = right ? QPolygon({QPoint(2, 0), QPoint(6, 4), QPoint(2, 8)})
                                 : QPolygon({QPoint(6, 0), QPoint(2, 4), QPoint(6, 8)});
    p.drawPolygon(arrow);
    return image;
}

ui::TFlatButton* MakeButton(QWidget* parent, const QString& caption, QRect bounds) {
    auto* button = new ui::TFlatButton(parent);
    button->SetCaption(caption);
    button->setGeometry(bounds);
    return button;
}

}  // namespace

TFFindInterface::TFFindInterface(QWidget* parent)
    : gui::Form(parent), scan_(*this, bookmarks_), historyFolder_(core::ExecutableDir()) {
    SetBorderStyle(gui::bsNone);
    SetColor(gui::clBtnFace);
    setFont(gui::Font{}.ToQFont());
    CreateControls();
    ConnectControls();
    gui::FormCreateHook(this, true);
    // Runs once after the wiring so that the step buttons start off, matching the empty bookmark
    // list.
    MirrorStepButtons();
    resize(kFindBarWidth, kFindBarHeight);
}

TFFindInterface::~TFFindInterface() {
    HideFindBalloon();
}

void TFFindInterface::CreateControls() {
    DCCfullS = new TCheckComboBox(this);
    DCCfullS->setObjectName("DCCfullS");
    DCCfullS->SetEmptyText(QStringLiteral("Suchbegriff eingeben F3"));
    DCCfullS->SetDropDownRows(20);
    DCCfullS->SetDropDownWidth(200);
    DCCfullS->setGeometry(4, 2, 141, 21);
    // Abbrechen and Volltextsuche share one spot; SetSearching hides Volltextsuche and raises
    // Abbrechen during a scan.
    fca = MakeButton(this, QStringLiteral("Abbrechen"), QRect(148, 2, 93, 26));
    flfinder = MakeButton(this, QStringLiteral("&Volltextsuche"), QRect(148, 2, 93, 26));
    fbprev = MakeButton(this, QStringLiteral("Zurück"), QRect(243, 2, 62, 26));
    fbnext = MakeButton(this, QStringLiteral("Vor"), QRect(307, 2, 62, 26));
    fbprev->SetGlyph(StepGlyph(false));
    fbprev->SetLayout(ui::blGlyphLeft);
    fbnext->SetGlyph(StepGlyph(true));
    fbnext->SetLayout(ui::blGlyphRight);
    // Volltextsuche stays off until the term box holds text (see DCCfullSChange).
    flfinder->setEnabled(false);
    fca->setEnabled(false);
    fca->lower();
    // Ten spaces give the label a starting width before any result is shown.
    Lbfullresult = new QLabel(QString(10, u' '), this);
    gui::Font bold{QStringLiteral("Arial"), 8};
    bold.style = gui::fsBold;
    Lbfullresult->setFont(bold.ToQFont());
    Lbfullresult->move(376, 4);
    Lbfullresult->adjustSize();
    fpfull = new TFlatProgressBar(this);
    fpfull->SetColor(gui::clRed);
    fpfull->SetRange(0, 100);
    fpfull->SetSmooth(true);
    fpfull->setGeometry(4, 23, 141, 5);
    for (auto [button, name] :
         {std::pair{flfinder, "flfinder"}, {fca, "fca"}, {fbprev, "fbprev"}, {fbnext, "fbnext"}})
        button->setObjectName(name);
    Lbfullresult->setObjectName("Lbfullresult");
    fpfull->setObjectName("fpfull");
}

// The bookmark list takes over the step buttons' clicks.
void TFFindInterface::ConnectControls() {
    flfinder->OnClick = [this](ui::TFlatButton*) { flfinderClick(); };
    fca->OnClick = [this](ui::TFlatButton*) { fcaClick(); };
    fbnext->OnClick = [this](ui::TFlatButton*) { bookmarks_.Next(); };
    fbprev->OnClick = [this](ui::TFlatButton*) { bookmarks_.Previous(); };
    bookmarks_.ButtonsChanged = [this] { MirrorStepButtons(); };
    bookmarks_.AfterGotoFound = [this] { AfterGotoFound(); };
    DCCfullS->OnChange = [this] { DCCfullSChange(); };
    DCCfullS->OnKeyDown = [this](gui::KeyInfo& key) { DCCfullSKeyDown(key); };
}

// While the scan runs the step buttons stay off: a step would move the data set under the scan.
void TFFindInterface::MirrorStepButtons() {
    fbprev->setEnabled(!Searching() && bookmarks_.PreviousEnabled());
    fbnext->setEnabled(!Searching() && bookmarks_.NextEnabled());
}

void TFFindInterface::SetDataSet(FindDataSet* dataSet) {
    scan_.SetDataSet(dataSet);
    bookmarks_.SetDataSet(dataSet);
    // Bookmarks from an earlier data set are dropped; clearing with true switches both step
    // buttons off.
    bookmarks_.Clear(true);
}

void TFFindInterface::SetHistoryNames(const std::string& historyFileName, const std::string& autoSettingKey) {
    historyFileName_ = historyFileName;
    autoSettingKey_ = autoSettingKey;
    LoadHistory();
}

void TFFindInterface::LoadHistory() {
    // Both names are needed. The check state is always read, but the term list is replaced only
    // when the history file exists.
    if (historyFileName_.empty() || autoSettingKey_.empty()) return;
    const SearchHistory history(historyFolder_, historyFileName_, autoSettingKey_);
    DCCfullS->SetChecked(history.ReadAuto());
    if (core::FileExists(history.HistoryPath())) DCCfullS->SetItems(history.ReadTerms());
}

QString TFFindInterface::Term() const {
    return DCCfullS->Text().trimmed();
}

void TFFindInterface::RunFullTextSearch() {
    scan_.Run();
}

void TFFindInterface::flfinderClick() {
    // Writes the trimmed term back into the box before the scan runs.
    DCCfullS->SetText(Term());
    RunFullTextSearch();
}

void TFFindInterface::fcaClick() {
    scan_.Abort();
}

void TFFindInterface::DCCfullSChange() {
    flfinder->setEnabled(!Term().isEmpty());
}

void TFFindInterface::DCCfullSKeyDown(gui::KeyInfo& key) {
    const unsigned ctrlAlt = gui::ssCtrl | gui::ssAlt;
    // Ctrl+Alt+Space toggles the auto check box and, when a setting key is set, writes the new
    // state at once. Zeroing the key marks it as handled.
    if (key.key == gui::VK_SPACE && (key.shift & ctrlAlt) == ctrlAlt) {
        key.key = 0;
        DCCfullS->SetChecked(!DCCfullS->Checked());
        if (!autoSettingKey_.empty())
            SearchHistory(historyFolder_, historyFileName_, autoSettingKey_).WriteAuto(DCCfullS->Checked());
        return;
    }
    // Enter with a non-empty term runs the scan synchronously through the button. Focus then goes
    // back to the box, which SetSearching had disabled during the scan.
    if (key.key == gui::VK_RETURN && !Term().isEmpty()) {
        key.key = 0;
        flfinder->Click();
        DCCfullS->setFocus();
    }
}

void TFFindInterface::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // An ignored key event goes on to the parent widget, so Escape reaches the hosting form.
        event->ignore();
        return;
    }
    gui::Form::keyPressEvent(event);
}

void TFFindInterface::ShowBalloon(const QString& text) {
    // The box's global top-left gives the screen rectangle; tail side 0 puts the balloon just
    // below it.
    const QRect box(DCCfullS->mapToGlobal(QPoint(0, 0)), DCCfullS->size());
    ShowFindBalloon(text, this, box, {}, 0);
}

void TFFindInterface::HideBalloon() {
    HideFindBalloon();
}

void TFFindInterface::SetResultText(const QString& text) {
    Lbfullresult->setText(text);
    Lbfullresult->adjustSize();
}

void TFFindInterface::SetResultVisible(bool visible) {
    Lbfullresult->setVisible(visible);
}

void TFFindInterface::SetSearching(bool searching) {
    flfinder->setVisible(!searching);
    DCCfullS->setEnabled(!searching);
    fca->setEnabled(searching);
    MirrorStepButtons();
    // Abbrechen sits on top while searching and goes back under Volltextsuche afterwards.
    if (searching)
        fca->raise();
    else
        fca->lower();
}

void TFFindInterface::SetProgress(int position, int maximum) {
    // The range follows the maximum the scan passes in, so positions count records rather than
    // percent.
    fpfull->SetRange(0, maximum);
    fpfull->SetPosition(position);
}

void TFFindInterface::ProcessPendingEvents() {
    // Lets the bar repaint and an Abbrechen click get through during the synchronous scan.
    QCoreApplication::processEvents();
}

void TFFindInterface::SaveHistory() {
    if (historyFileName_.empty()) return;
    const SearchHistory history(historyFolder_, historyFileName_, autoSettingKey_);
    // Remember folds the current term into the box's items, and the result becomes the new list.
    // Unlike loading, saving only needs the file name.
    DCCfullS->SetItems(history.Remember(Term(), DCCfullS->Items()));
}

void RegisterFindForms() {
    gui::RegisterClass("TFFindInterface", &TFFindInterface::staticMetaObject);
    gui::RegisterClass("TFCustomGridFinder", &TFCustomGridFinder::staticMetaObject);
}

}  // namespace gridcontrol
