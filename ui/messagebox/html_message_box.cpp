/*
 * Builds the modal HTML message box and the text helpers used with it. ShowHtmlMessage and
 * AskHtmlQuestion both go through RunBox, which makes sure an application exists, builds a new
 * TFKT_BOX, fills it and runs it modally; the box is freed when RunBox returns. The constructor
 * builds every part through FormCreate: two bottom button panels (question and message), of which
 * Fill shows one, a help panel that FBhelpQClick unfolds at the bottom, and two TKTHTM labels.
 * FormShow then sizes the box to the rendered message height plus the panel. Keys, link clicks and
 * button clicks end the dialog through SetModalResult, and changeEvent pulls the box back to the
 * front while it is shown.
 */
#include "ui/messagebox/html_message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/log_line.h"
#include "platform/core/strings.h"
#include "platform/gui/align.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas.h"
#include "platform/gui/library_class.h"
#include "platform/gui/monitors.h"
#include "platform/gui/panel.h"
#include "platform/gui/placement.h"
#include "platform/gui/text.h"
#include "ui/buttons/flat_button.h"
#include "ui/markup/html_label.h"
#include "ui/messagebox/box_glyphs.h"

namespace ui {

namespace {

// PrepareMessageText keeps at most this many lines before the row of dots and the final line.
constexpr int kMaxLines = 21;
// The height of each button panel. FormShow also adds it to the label's height when it sizes the
// box.
constexpr int kPanelHeight = 35;

// A picture with a transparent colour (its bottom-left pixel).
class Picture : public QWidget {
  public:
    // Holds its own QImage and paints it at the widget's top-left corner.
    Picture(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        gui::Canvas canvas(p);
        // The colour of the bottom-left pixel is passed as the transparent colour, so the glyphs'
        // magenta background is treated as transparent.
        canvas.DrawImage(0, 0, image_, gui::FromQColor(image_.pixelColor(0, image_.height() - 1)));
    }

  private:
    QImage image_;
};

// Falls back to the plain application name when no display name is set.
QString ApplicationTitle() {
    QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Returns the ShowModal result. The unique_ptr frees the box on return, so each call works on a
// newly built box. EnsureApplication comes first because widgets need an application object.
int RunBox(TFKT_BOX::Kind kind, const std::string& text, const std::string& help,
           const std::string& caption) {
    gui::EnsureApplication();
    auto box = std::make_unique<TFKT_BOX>();
    box->SetColor(gui::clWhite);
    gui::PlaceOnMonitor(box.get());
    box->Fill(kind, gui::ToQString(text), gui::ToQString(help), gui::ToQString(caption));
    return box->ShowModal();
}

}  // namespace

// CR LF first becomes "<BR>", then every "<BR>" in any letter case becomes CR LF, so both ways of
// breaking meet as one separator before the split. For example, "a\r\nb<br>c" turns into
// "a\r\nb\r\nc", splits into a, b and c, and yields "a<br>b<br>c".
QString PrepareMessageText(const QString& text) {
    static const QRegularExpression br(QStringLiteral("<BR>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    s.replace(br, QStringLiteral("\r\n"));
    QStringList lines = s.split(lineBreak);
    if (s.endsWith(u'\n') || s.endsWith(u'\r')) lines.removeLast();  // a final break starts no line
    while (!lines.isEmpty() && lines.first().isEmpty()) lines.removeFirst();
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += i == 0 ? lines[i] : QStringLiteral("<br>") + lines[i];
        if (i == kMaxLines - 1 && i + 1 < lines.size()) {
            out += QStringLiteral("<br>................<br>") + lines.last();
            break;
        }
    }
    return out;
}

std::string PossibleErrorText() {
    return "<B>M\xF6glicher Fehler:</B><BR>";
}

// A line feed after a carriage return is kept as it is, because PrepareMessageText already breaks
// on CR LF. Only a bare line feed becomes "<BR>". For example, "a<b\nc" becomes "a&lt;b<BR>c".
std::string EscapeMessageText(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        char c = plain[i];
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\n' && (i == 0 || plain[i - 1] != '\r'))
            out += "<BR>";
        else
            out += c;
    }
    return out;
}

// Turns markup into one trimmed line. For example, "<B>Fehler</B><BR>\r\nDatei &lt;x&gt;" gives
// "Fehler Datei <x>": the tags vanish, and the break plus CR LF collapse into one blank.
std::string MessagePlainText(std::string_view markup) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
    std::string out;
    out.reserve(markup.size());
    // A break only sets blankDue. The blank is written before the next visible character, so a run
    // of breaks yields one blank, and breaks at the start or end yield none.
    bool blankDue = false;
    auto put = [&](char c) {
        if (blankDue && !out.empty()) out += ' ';
        blankDue = false;
        out += c;
    };
    for (size_t i = 0; i < markup.size();) {
        const char c = markup[i];
        if (c == '<') {
            const size_t end = markup.find('>', i);
            // A "<" with no ">" after it takes the rest of the text as its tag, so nothing after
            // it is output.
            const std::string_view tag = markup.substr(i, end == std::string_view::npos ? end : end - i + 1);
            // Any tag whose name starts with "BR", in any letter case, counts as a line break.
            if (core::AsciiUpper(tag).rfind("<BR", 0) == 0) blankDue = true;
            i += tag.size();
        } else if (c == '\r' || c == '\n') {
            blankDue = true;
            ++i;
        } else if (c == '&') {
            size_t taken = 0;
            // Each entity is compared case-insensitively over its own length, so "&LT;" also gives
            // "<". An "&" that matches no entity is output as itself.
            for (const auto& [name, character] : kEntities)
                if (core::AsciiUpper(markup.substr(i, name.size())) == core::AsciiUpper(name)) {
                    put(character);
                    taken = name.size();
                    break;
                }
            if (taken == 0) put(c);
            i += taken == 0 ? 1 : taken;
        } else {
            put(c);
            ++i;
        }
    }
    const size_t first = out.find_first_not_of(' ');
    // A text of blanks only, or one made only of tags and breaks, gives an empty string.
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void LogMessage(std::string_view markup) noexcept {
    try {
        // Building the plain text allocates memory, and the catch below handles that failing.
        core::WriteLogLine(MessagePlainText(markup));
    } catch (...) {
        // No memory for the plain text: the markup as it is, rather than nothing.
        core::WriteLogLine(markup);
    }
}

void ShowHtmlMessage(const std::string& text, const std::string& helpText, const std::string& caption) {
    RunBox(TFKT_BOX::Kind::Message, text, helpText, caption);
}

bool AskHtmlQuestion(const std::string& text, const std::string& helpText, const std::string& caption) {
    // A link click or a cancel ends the box with mrCancel, so only the "Ja" answer, mrOk, returns
    // true.
    return RunBox(TFKT_BOX::Kind::Question, text, helpText, caption) == gui::mrOk;
}

TFKT_BOX::TFKT_BOX(QWidget* parent) : gui::Form(parent) {
    gui::SetLibraryClass(this, "TFKT_BOX");
    setObjectName(QStringLiteral("FKT_BOX"));
    SetBorderStyle(gui::bsDialog);
    SetStayOnTop(true);
    SetPosition(gui::poScreenCenter);
    SetKeyPreview(true);
    SetColor(gui::clWhite);
    setFont(gui::Font{}.ToQFont());  // Tahoma 8 point: the buttons' captions take it
    setModal(true);
    // The size is set before FormCreate because the panels and the help strip take their geometry
    // from width() and height().
    resize(406, 187);
    FormCreate();
}

// Builds a full-width strip, kPanelHeight high, at the bottom, hidden until Fill shows it. The
// answer buttons go on a right-aligned inner panel. Only the outer panel is returned, so
// FormCreate finds the inner one with findChild.
gui::Panel* TFKT_BOX::MakeButtonPanel(const char* name, int innerWidth) {
    auto* panel = new gui::Panel(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(0, height() - kPanelHeight, width(), kPanelHeight);
    panel->SetAlign(gui::alBottom);
    panel->hide();
    auto* inner = new gui::Panel(panel);
    inner->setGeometry(width() - innerWidth, 0, innerWidth, kPanelHeight);
    inner->SetAlign(gui::alRight);
    return panel;
}

// The glyph sits left of the caption. The tab stop lets Tab walk through the buttons.
TFlatButton* TFKT_BOX::MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* b = new TFlatButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->SetCaption(caption);
    b->SetLayout(blGlyphLeft);
    b->SetTabStop(true);
    return b;
}

void TFKT_BOX::FormCreate() {
    linkOpened_ = false;

    FP_help = new gui::Panel(this);
    FP_help->setObjectName(QStringLiteral("FP_help"));
    FP_help->setGeometry(0, height() - 23, width(), 23);
    FP_help->SetAlign(gui::alBottom);
    FP_help->SetColor(gui::clWhite);
    FP_help->hide();

    // The inner widths fit the buttons: "Ja" at 8 and "Nein" at 91 end at 168 of 173, and
    // "Schließen" at 7 ends at 84 of 89. The help buttons sit on the outer panel, left of the
    // inner one.
    Pquestion = MakeButtonPanel("Pquestion", 173);
    Pmsg = MakeButtonPanel("Pmsg", 89);
    auto* image2 = new Picture(Pquestion, glyphs::QuestionIcon());
    image2->setGeometry(5, 5, 24, 24);
    auto* image1 = new Picture(Pmsg, glyphs::MessageIcon());
    image1->setGeometry(5, 5, 24, 24);
    // At this point the inner panel is the only Panel under each outer panel, so findChild returns
    // it.
    gui::Panel* questionButtons = Pquestion->findChild<gui::Panel*>();
    gui::Panel* messageButtons = Pmsg->findChild<gui::Panel*>();
    questionButtons->setObjectName(QStringLiteral("PquestionButtons"));
    messageButtons->setObjectName(QStringLiteral("PmsgButtons"));
    FB_OK = MakeButton(questionButtons, "FB_OK", QStringLiteral("Ja"), {8, 4, 77, 25});
    FB_BREAK1 = MakeButton(questionButtons, "FB_BREAK1", QStringLiteral("Nein"), {91, 4, 77, 25});
    FBhelpQ = MakeButton(Pquestion, "FBhelpQ", QStringLiteral("Hilfe"), {93, 4, 94, 25});
    FB_BREAK2 = MakeButton(messageButtons, "FB_BREAK2", QString::fromUtf8("Schließen"), {7, 4, 77, 25});
    FBhelpS = MakeButton(Pmsg, "FBhelpS", QStringLiteral("Hilfe"), {93, 4, 94, 25});
    FB_OK->SetGlyph(glyphs::YesGlyph());
    FB_BREAK1->SetGlyph(glyphs::NoGlyph());
    FB_BREAK2->SetGlyph(glyphs::NoGlyph());
    FBhelpQ->SetGlyph(glyphs::HelpGlyph());
    FBhelpS->SetGlyph(glyphs::HelpGlyph());

    // Both labels auto-size vertically, so their height follows the rendered text. FormShow and
    // FBhelpQClick size the box from that height.
    MessageLabel = new TKTHTM(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->SetAutoSizeType(asVertical);
    MessageLabel->SetAutoSizing(true);
    MessageLabel->move(0, 0);
    MessageLabel->SetAlign(gui::alTop);
    HelpLabel = new TKTHTM(FP_help);
    HelpLabel->setObjectName(QStringLiteral("HelpLabel"));
    HelpLabel->SetAutoSizeType(asVertical);
    HelpLabel->SetAutoSizing(true);
    HelpLabel->move(0, 0);
    HelpLabel->SetAlign(gui::alTop);
    // A message taller than the box may grow runs under the bottom panels: they stay on top of it, so that
    // their buttons can always be clicked.
    FP_help->raise();
    Pquestion->raise();
    Pmsg->raise();
    // A link opened in either label goes to LinkOpenedHandler, which ends the box.
    MessageLabel->OnLinkOpened = [this](QObject*) { LinkOpenedHandler(); };
    HelpLabel->OnLinkOpened = [this](QObject*) { LinkOpenedHandler(); };

    // Enter answers; every other key that merely walks the focus does not.
    auto answer = [this](int result) {
        // OnSelectNext receives the key's character code. Only Enter sets a result, so other
        // focus-walking keys just move the focus.
        return [this, result](QWidget*&, QWidget*&, int charCode, bool&) {
            if (charCode == gui::VK_RETURN) SetModalResult(result);
        };
    };
    FB_OK->OnSelectNext = answer(gui::mrOk);
    // ShowHtmlMessage ignores the result, so for the message button, Enter and a click both just
    // close the box.
    FB_BREAK2->OnSelectNext = answer(gui::mrOk);
    FB_BREAK1->OnSelectNext = answer(gui::mrCancel);
    FB_OK->OnClick = [this](TFlatButton*) { SetModalResult(gui::mrOk); };
    FB_BREAK1->OnClick = [this](TFlatButton*) { SetModalResult(gui::mrCancel); };
    FB_BREAK2->OnClick = [this](TFlatButton*) { SetModalResult(gui::mrCancel); };
    // Both help buttons share one handler, which disables whichever button was clicked.
    FBhelpQ->OnClick = [this](TFlatButton* b) { FBhelpQClick(b); };
    FBhelpS->OnClick = [this](TFlatButton* b) { FBhelpQClick(b); };

    // The hook runs once the box's panels and buttons exist, so that a skin reaches them too; the button
    // panels take the face colour after it, so that the skin never recolours them.
    gui::FormCreateHook(this, true);
    Pmsg->SetColor(gui::clBtnFace);
    Pquestion->SetColor(gui::clBtnFace);
    questionButtons->SetColor(gui::clBtnFace);
    messageButtons->SetColor(gui::clBtnFace);
    const int screenHeight = gui::CurrentDesktop().MonitorBounds(0).Height();
    // Caps the box at 70% of the first monitor's height, for example 756 pixels on a 1080-pixel
    // screen. The cap is skipped when the height is reported as 0.
    if (screenHeight > 0) setMaximumHeight(static_cast<int>(std::lround(screenHeight * 0.7)));
    Realign();
}

// Clears the previous help and hides the help strip before filling the box. Only the panel for
// this kind is shown; the other keeps its state, and both start hidden.
void TFKT_BOX::Fill(Kind kind, const QString& text, const QString& helpText, const QString& caption) {
    kind_ = kind;
    helpText_.clear();
    FP_help->hide();
    MessageLabel->SetPreparedText(PrepareMessageText(text));
    gui::Panel* panel = kind == Kind::Question ? Pquestion : Pmsg;
    panel->show();
    setWindowTitle(caption.isEmpty() ? ApplicationTitle() : caption);
    TFlatButton* help = kind == Kind::Question ? FBhelpQ : FBhelpS;
    // The help button appears only when there is a help text.
    help->setVisible(!helpText.isEmpty());
    helpText_ = helpText;
    Realign();
    (kind == Kind::Question ? FB_OK : FB_BREAK2)->setFocus();
}

QString TFKT_BOX::MessageText() const {
    // The MessageText property reads this value.
    return MessageLabel->RenderingText();
}

// The label is rendered once so that its auto-sized height is known. The visible panel then moves
// 2 pixels below the label, and the box becomes label height + 2 + kPanelHeight high. For example,
// a 60-pixel label puts the panel at y 62 and makes the box 97 pixels high, up to the maximum
// height set in FormCreate.
void TFKT_BOX::FormShow() {
    SetColor(gui::clWhite);
    Realign();
    MessageLabel->RenderOnce();
    // Pquestion is visible only when Fill showed a question.
    gui::Panel* panel = Pquestion->isVisible() ? Pquestion : Pmsg;
    panel->move(0, MessageLabel->height() + 2);
    resize(width(), MessageLabel->height() + 2 + kPanelHeight);
    Realign();
    raise();
    activateWindow();
}

void TFKT_BOX::FBhelpQClick(TFlatButton* sender) {
    if (helpText_.isEmpty()) return;
    HelpLabel->SetPreparedText(PrepareMessageText(helpText_));
    // The label gets the box's width before it renders, so the wrapped text's height is the one
    // measured.
    HelpLabel->resize(width(), HelpLabel->height());
    HelpLabel->RenderOnce();
    // The box grows by the help label's height plus 5 pixels, for example 45 pixels for a 40-pixel
    // help text. The help strip starts at the old bottom edge.
    const int grow = HelpLabel->height() + 5;
    FP_help->resize(width(), grow);
    FP_help->move(0, height());
    resize(width(), height() + grow);
    // Disabling the clicked button means the help unfolds only once.
    sender->setEnabled(false);
    FP_help->show();
    Realign();
}

void TFKT_BOX::LinkOpenedHandler() {
    // The flag keeps changeEvent from pulling the box back in front of the program the link
    // opened.
    linkOpened_ = true;
    SetModalResult(gui::mrCancel);
}

// Checks run in order: F1 is swallowed, Up and Down walk the focus, and Enter with no button
// focused answers with OK. In a message box, any other key pressed without Shift, Ctrl or Alt
// closes it. In a question, Escape cancels and Left or Right switch between the two answer
// buttons.
void TFKT_BOX::FormKeyDown(gui::KeyInfo& key) {
    if (key.key == gui::VK_F1) {
        key.key = 0;
        return;
    }
    // Up and Down walk the focus through the buttons as Tab does (Tab by the form's own focus chain).
    if (key.key == gui::VK_UP || key.key == gui::VK_DOWN) {
        focusNextPrevChild(key.key == gui::VK_DOWN);
        key.key = 0;
        return;
    }
    // Enter with no button focused (sent to the box itself) answers like the default button.
    if (key.key == gui::VK_RETURN && !qobject_cast<TFlatButton*>(QApplication::focusWidget())) {
        SetModalResult(gui::mrOk);
        key.key = 0;
        return;
    }
    if (kind_ == Kind::Message) {
        const bool walks = key.key == gui::VK_RETURN || key.key == gui::VK_TAB || key.key == gui::VK_UP ||
                           key.key == gui::VK_DOWN;
        // Keys held with Shift, Ctrl or Alt pass on untouched. So do the walking keys; Enter on a
        // focused button reaches that button's OnSelectNext.
        if (!walks && (key.shift & (gui::ssShift | gui::ssCtrl | gui::ssAlt)) == 0) {
            SetModalResult(gui::mrCancel);
            key.key = 0;
        }
        return;
    }
    if (key.key == gui::VK_ESCAPE) {
        SetModalResult(gui::mrCancel);
        key.key = 0;
    } else if (key.key == gui::VK_LEFT || key.key == gui::VK_RIGHT) {
        (FB_OK->hasFocus() ? FB_BREAK1 : FB_OK)->setFocus(Qt::OtherFocusReason);
        key.key = 0;
    }
}

void TFKT_BOX::changeEvent(QEvent* e) {
    gui::Form::changeEvent(e);
    // While shown, the box stays in front; after a link was opened the opened program may stay there.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !linkOpened_) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !linkOpened_ && !isActiveWindow()) {
                raise();
                activateWindow();
            }
        });
    }
}

}  // namespace ui
