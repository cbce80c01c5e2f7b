/*
 * Builds the fixed-layout formatting toolbar for a RichEdit: a row of flat speed buttons from a
 * table, then colour, font and size boxes, hidden and disabled until SetRichEditor binds an
 * editor. Once bound, the editor's SelectionChange signal drives SelectionChange, which copies the
 * selection's formatting into the buttons and boxes under the updating_ guard. The click and
 * change handlers write back through the editor's SetSel methods, and do so only when the editor
 * is not read-only and the selection is not protected. Focus events on the boxes, caught by
 * eventFilter, switch the editor's HideSelection off so the selection stays visible while a box is
 * in use.
 */
#include "ui/richtext/rich_toolbar.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "platform/gui/color.h"
#include "platform/gui/library_class.h"
#include "platform/gui/registry.h"
#include "ui/buttons/flat_speed_button.h"
#include "ui/richtext/rich_toolbar_glyphs.h"

namespace ui {

namespace {

constexpr int kButtonWidth = 25;
constexpr int kMinSize = 5;
constexpr int kMaxSize = 72;
constexpr int kSizeWhenNotANumber = 8;

// The form class an add-on registers for the table/picture button, and the base it must derive from.
constexpr const char* kAddonClassName = "TFSimpleRTFAddonClass";
// Only a class inheriting one of these names is opened by sBulletClick.
constexpr const char* kAddonBaseClassNames[] = {"TFCalcBasisClass"};

}  // namespace

TBxRichToolBar::TBxRichToolBar(QWidget* parent) : QWidget(parent) {
    gui::SetLibraryClass(this, "TBxRichToolBar");
    setObjectName("BxRichToolBar");
    // The children fill this width exactly: 11 buttons of 25 end at 275, then colour 68 to 343,
    // font 95 to 438 and size 40 to 478.
    resize(478, kHeight);
    CreateButtons();
    CreateBoxes();
    // Must run after the children exist, because it caps the widths they were given.
    BxRichToolBarCreate();
}

TBxRichToolBar::~TBxRichToolBar() {
    Unbind();
}

namespace {

// The speed buttons, left to right, 25 pixels apart.
struct ButtonSpec {
    // Pointer to the member that CreateButtons fills with the new button, so sbold and the others
    // can be used directly afterwards.
    TFlatSpeedButton* TBxRichToolBar::*button;
    const char* name;
    const char* hint;
    RichGlyph glyph;
    void (TBxRichToolBar::*click)();
    int group;  // 0 for a plain button, else a toggle in that group that may be up
};

// Bold, italic and underline each have their own group and toggle independently; the three
// alignment buttons share group 20.
const ButtonSpec kButtons[] = {
    {&TBxRichToolBar::scut, "scut", "Ausschneiden", RichGlyph::Cut, &TBxRichToolBar::scutClick, 0},
    {&TBxRichToolBar::scopy, "scopy", "Kopieren", RichGlyph::Copy, &TBxRichToolBar::scopyClick, 0},
    {&TBxRichToolBar::spaste, "spaste", "Einfügen", RichGlyph::Paste, &TBxRichToolBar::spasteClick, 0},
    {&TBxRichToolBar::sbold, "sbold", "Text fett", RichGlyph::Bold, &TBxRichToolBar::sboldClick, 4},
    {&TBxRichToolBar::sitalic, "sitalic", "Text kursiv", RichGlyph::Italic, &TBxRichToolBar::sitalicClick, 5},
    {&TBxRichToolBar::sunderline, "sunderline", "Text unterstrichen", RichGlyph::Underline,
     &TBxRichToolBar::sunderlineClick, 6},
    {&TBxRichToolBar::sl, "sl", "Linksbündig ausrichten", RichGlyph::AlignLeft, &TBxRichToolBar::slClick, 20},
    {&TBxRichToolBar::sc, "sc", "Zentriert ausrichten", RichGlyph::AlignCenter, &TBxRichToolBar::scClick, 20},
    {&TBxRichToolBar::sr, "sr", "Rechts ausrichten", RichGlyph::AlignRight, &TBxRichToolBar::srClick, 20},
    {&TBxRichToolBar::sBullet, "sBullet", "Einfache Tabelle oder Bild einfügen", RichGlyph::Table,
     &TBxRichToolBar::sBulletClick, 0},
    {&TBxRichToolBar::sundo, "sundo", "Rückgängig", RichGlyph::Undo, &TBxRichToolBar::sundoClick, 0},
};

}  // namespace

void TBxRichToolBar::CreateButtons() {
    int left = 0;
    for (const ButtonSpec& def : kButtons) {
        auto* button = new TFlatSpeedButton(this);
        button->setObjectName(def.name);
        button->setGeometry(left, 0, kButtonWidth, kButtonHeight);
        button->setToolTip(QString::fromUtf8(def.hint));
        button->SetColor(gui::clBtnFace);
        button->SetColorBorder(gui::clBtnFace);
        button->SetRound(0);
        button->SetGlyph(RichToolbarGlyph(def.glyph));
        if (def.group != 0) {
            button->SetGroupIndex(def.group);
            button->SetAllowAllUp(true);
        }
        // The member-function pointer is captured by value, so each button calls its own handler
        // on this toolbar.
        button->OnClick = [this, click = def.click](TFlatButton*) { (this->*click)(); };
        this->*def.button = button;
        left += kButtonWidth;
    }
}

void TBxRichToolBar::CreateBoxes() {
    FontColorButton = new RichColorComboBox(this);
    FontColorButton->setObjectName("FontColorButton");
    FontColorButton->setGeometry(275, 0, 68, kButtonHeight);
    FontColorButton->setToolTip(QString::fromUtf8("Textfarbe"));
    // A screen reader names a box by what it sets; its entry is the value.
    FontColorButton->setAccessibleName(QString::fromUtf8("Textfarbe"));
    FontName = new RichFontComboBox(this);
    FontName->setObjectName("FontName");
    FontName->setGeometry(343, 0, 95, kButtonHeight);
    FontName->setAccessibleName(QString::fromUtf8("Schriftart"));
    FontSizes = new RichSizeComboBox(this);
    FontSizes->setObjectName("FontSizes");
    FontSizes->setGeometry(438, 0, 40, kButtonHeight);
    FontSizes->setAccessibleName(QString::fromUtf8("Schriftgröße"));

    connect(FontColorButton, &QComboBox::activated, this, &TBxRichToolBar::FontColorButtonClick);
    connect(FontSizes, &QComboBox::currentTextChanged, this, &TBxRichToolBar::FontSizesChange);
    // The size box's line edit takes the focus when the user types in it, so it needs the filter
    // as well as the box itself.
    for (QWidget* box : {static_cast<QWidget*>(FontColorButton), static_cast<QWidget*>(FontName),
                         static_cast<QWidget*>(FontSizes), static_cast<QWidget*>(FontSizes->lineEdit())})
        box->installEventFilter(this);
}

// Hidden and disabled until an editor is bound; no child grows beyond 1.2 times its designed width.
void TBxRichToolBar::BxRichToolBarCreate() {
    SetControlsEnabled(false);
    hide();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setMaximumWidth(static_cast<int>(std::lround(child->width() * 1.2)));
}

void TBxRichToolBar::SetControlsEnabled(bool enabled) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(enabled);
}

// --- binding ------------------------------------------------------------------------------------

void TBxRichToolBar::SetRichEditor(RichEdit* editor) {
    // Rebinding the same editor returns early, which keeps its connections from being made twice.
    if (editor == editor_) return;
    // Drops the connections to the previous editor before the new ones are made.
    Unbind();
    editor_ = editor;
    if (editor) {
        editorConnections_.push_back(
            connect(editor, &QObject::destroyed, this, &TBxRichToolBar::EditorDestroyed));
        editorConnections_.push_back(
            connect(editor, &RichEdit::SelectionChange, this, &TBxRichToolBar::SelectionChange));
        // Held apart from editorConnections_, but Unbind disconnects it the same way, so rebinding
        // never leaves two font-name connections.
        fontNameConnection_ = connect(FontName, &QComboBox::activated, this, &TBxRichToolBar::FontNameChange);
        // Shows the new editor's formatting before the controls are enabled and the toolbar is
        // shown.
        SelectionChange();
        SetControlsEnabled(true);
        show();
    } else {
        SetControlsEnabled(false);
        hide();
    }
}

void TBxRichToolBar::Unbind() {
    for (const QMetaObject::Connection& connection : editorConnections_) disconnect(connection);
    editorConnections_.clear();
    disconnect(fontNameConnection_);
}

// The editor is going away: forget it without touching it.
void TBxRichToolBar::EditorDestroyed() {
    Unbind();
    editor_ = nullptr;
    SetControlsEnabled(false);
    hide();
}

// --- following the selection --------------------------------------------------------------------

void TBxRichToolBar::SelectionChange() {
    // updating_ also stops the handlers below from writing the displayed values back into the
    // editor while the boxes are being set, for example when setEditText emits currentTextChanged.
    if (updating_ || !editor_) return;
    updating_ = true;
    try {
        const rtf::CharFormat a = editor_->SelAttributes();
        sbold->SetDown(a.bold);
        sitalic->SetDown(a.italic);
        sunderline->SetDown(a.underline);
        currentSize_ = a.Points();
        FontSizes->setCurrentIndex(FontSizes->IndexOfSize(currentSize_));
        // Set after the index, so the edit text shows the exact size even when the list has no
        // entry for it.
        FontSizes->setEditText(QString::number(currentSize_));
        // A font missing from the list leaves the box as it was.
        if (const int font = FontName->IndexOfFont(a.fontName); font >= 0) FontName->setCurrentIndex(font);
        const QColor color =
            a.autoColor ? gui::ToQColor(gui::clWindowText) : QColor(QRgb(0xFF000000u | a.color));
        // A colour that is not in the list leaves the box unchanged.
        if (const int item = FontColorButton->IndexOfColor(color); item >= 0)
            FontColorButton->setCurrentIndex(item);
        switch (editor_->SelAlignment()) {
            case rtf::Alignment::Left:
                sl->SetDown(true);
                break;
            case rtf::Alignment::Right:
                sr->SetDown(true);
                break;
            case rtf::Alignment::Center:
                sc->SetDown(true);
                break;
            case rtf::Alignment::Justify:
                break;
        }
    } catch (...) {
        // Showing the formatting must never break the editor's selection handling.
    }
    // Reached after the catch too, so an exception cannot leave the guard set and freeze the
    // toolbar.
    updating_ = false;
}

// --- actions ------------------------------------------------------------------------------------

bool TBxRichToolBar::Blocked() const {
    // Dereferences editor_, so every caller checks it first.
    return editor_->isReadOnly() || editor_->SelectionProtected();
}

void TBxRichToolBar::scutClick() {
    if (editor_ && !Blocked()) editor_->Cut();
}

void TBxRichToolBar::scopyClick() {
    if (editor_) editor_->Copy();
}

void TBxRichToolBar::spasteClick() {
    if (editor_ && !Blocked()) editor_->Paste();
}

void TBxRichToolBar::ApplyStyle(TFlatSpeedButton* button, int style) {
    if (!editor_ || updating_) return;
    if (Blocked()) {
        SelectionChange();  // the click toggled the button; show the unchanged text again
        return;
    }
    // The button's new down state decides whether the style is switched on or off.
    editor_->SetSelStyle(static_cast<FontStyle>(style), button->Down());
}

void TBxRichToolBar::sboldClick() {
    ApplyStyle(sbold, int(FontStyle::Bold));
}
void TBxRichToolBar::sitalicClick() {
    ApplyStyle(sitalic, int(FontStyle::Italic));
}
void TBxRichToolBar::sunderlineClick() {
    ApplyStyle(sunderline, int(FontStyle::Underline));
}

void TBxRichToolBar::ApplyAlignment(int alignment) {
    if (!editor_ || updating_) return;
    if (!Blocked()) editor_->SetSelAlignment(static_cast<rtf::Alignment>(alignment));
    // Always resynchronises the buttons from the editor, so a blocked click does not leave the
    // wrong alignment button down.
    SelectionChange();
}

void TBxRichToolBar::slClick() {
    ApplyAlignment(int(rtf::Alignment::Left));
}
void TBxRichToolBar::scClick() {
    ApplyAlignment(int(rtf::Alignment::Center));
}
void TBxRichToolBar::srClick() {
    ApplyAlignment(int(rtf::Alignment::Right));
}

void TBxRichToolBar::sundoClick() {
    if (editor_ && !Blocked()) editor_->Undo();
}

void TBxRichToolBar::FontColorButtonClick() {
    // QComboBox::activated is emitted only on user choice, so there is no updating_ check here.
    if (!editor_ || Blocked()) return;
    editor_->SetSelColor(FontColorButton->Value());
}

void TBxRichToolBar::FontNameChange() {
    if (!editor_ || Blocked() || updating_) return;
    KeepSelectionVisible(true);
    // No change is applied while the list is open or when no entry is selected.
    if (!FontName->DroppedDown() && FontName->currentIndex() >= 0)
        editor_->SetSelFontName(FontName->currentText());
}

void TBxRichToolBar::FontSizesChange() {
    if (!editor_ || Blocked() || updating_) return;
    KeepSelectionVisible(true);
    bool isNumber = false;
    const int size = FontSizes->currentText().trimmed().toInt(&isNumber);
    // Because currentTextChanged fires on each edit, typing "12" first applies 1, clamped to 5,
    // and then 12.
    currentSize_ = isNumber ? size : kSizeWhenNotANumber;
    ApplySize();
}

void TBxRichToolBar::ApplySize() {
    if (!editor_ || Blocked() || updating_) return;
    // Keeps sizes between 5 and 72: entering "100" sets 72, text such as "abc" becomes 8.
    currentSize_ = std::clamp(currentSize_, kMinSize, kMaxSize);
    editor_->SetSelSize(currentSize_);
}

// The add-on button opens a form registered by an add-on under a fixed name; this system registers
// none, so without one the button does nothing.
void TBxRichToolBar::sBulletClick() {
    if (!editor_ || Blocked() || updating_) return;
    const QMetaObject* addon = gui::FindClass(kAddonClassName);
    if (!addon) return;
    const bool derived = std::any_of(std::begin(kAddonBaseClassNames), std::end(kAddonBaseClassNames),
                                     [addon](const char* base) {
                                         const QMetaObject* meta = gui::FindClass(base);
                                         return meta && addon->inherits(meta);
                                     });
    if (!derived) return;
    try {
        // newInstance returns null unless the class has an invokable constructor, and the cast
        // fails if the result is not a widget; in both cases nothing is shown.
        QWidget* form = qobject_cast<QWidget*>(addon->newInstance());
        if (!form) return;
        // The form frees itself when the user closes it, since the toolbar keeps no pointer to it.
        form->setAttribute(Qt::WA_DeleteOnClose);
        gui::SetPublishedProperty(form, "RichEditor",
                                  QVariant::fromValue(static_cast<QObject*>(editor_.data())));
        // Opens the form just below the add-on button, in screen coordinates.
        form->move(sBullet->mapToGlobal(QPoint(0, sBullet->height())));
        form->show();
    } catch (...) {
        // An add-on's failure is its own; the editor carries on.
    }
}

// --- the boxes keep the editor's selection visible while they have the focus ---------------------

void TBxRichToolBar::KeepSelectionVisible(bool keep) {
    // Keeping the selection visible means switching the editor's hiding off; leaving the box
    // switches it back on.
    if (editor_) editor_->SetHideSelection(!keep);
}

void TBxRichToolBar::FontColorButtonEnter() {
    KeepSelectionVisible(true);
}
void TBxRichToolBar::FontColorButtonExit() {
    KeepSelectionVisible(false);
}
void TBxRichToolBar::FontNameEnter() {
    KeepSelectionVisible(true);
}
void TBxRichToolBar::FontNameExit() {
    KeepSelectionVisible(false);
}
void TBxRichToolBar::FontSizesEnter() {
    KeepSelectionVisible(true);
}
void TBxRichToolBar::FontSizesExit() {
    KeepSelectionVisible(false);
}

bool TBxRichToolBar::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::FocusIn;
    // All events are passed on unchanged; the filter only watches them and never consumes one.
    if (!enter && event->type() != QEvent::FocusOut) return QWidget::eventFilter(watched, event);
    if (watched == FontColorButton)
        enter ? FontColorButtonEnter() : FontColorButtonExit();
    else if (watched == FontName)
        enter ? FontNameEnter() : FontNameExit();
    else if (watched == FontSizes || watched == FontSizes->lineEdit())
        enter ? FontSizesEnter() : FontSizesExit();
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
