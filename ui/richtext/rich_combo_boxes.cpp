#include "ui/richtext/rich_combo_boxes.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace ui {

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The sixteen standard colours, as the colour boxes of the class library list them.
constexpr NamedColor kStandardColors[] = {
    {"Schwarz", 0x000000},  {"Kastanienbraun", 0x800000}, {"Grün", 0x008000},
    {"Oliv", 0x808000},     {"Marineblau", 0x000080},     {"Purpur", 0x800080},
    {"Blaugrün", 0x008080}, {"Grau", 0x808080},           {"Silber", 0xC0C0C0},
    {"Rot", 0xFF0000},      {"Hellgrün", 0x00FF00},       {"Gelb", 0xFFFF00},
    {"Blau", 0x0000FF},     {"Fuchsia", 0xFF00FF},        {"Aqua", 0x00FFFF},
    {"Weiß", 0xFFFFFF},
};

constexpr int kSwatchWidth = 12;
constexpr QSize kSwatchSize(kSwatchWidth, 10);

QPixmap Swatch(QColor color, int height) {
    QPixmap swatch(kSwatchWidth, height);
    swatch.fill(color);
    return swatch;
}

}  // namespace

RichColorComboBox::RichColorComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::ClickFocus);
    for (const NamedColor& c : kStandardColors) {
        const QColor color(c.rgb);
        addItem(QIcon(Swatch(color, 10)), QString::fromUtf8(c.name), color);
    }
    SetValue(Qt::black);
}

// The box itself shows the swatch at its own size from the start; the list, which the icon size would
// have to be built for, is made ready only when it first drops down.
void RichColorComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    option->iconSize = kSwatchSize;
}

void RichColorComboBox::showPopup() {
    if (!popupReady_) {
        popupReady_ = true;
        setIconSize(kSwatchSize);
        view()->setMinimumWidth(100);
    }
    QComboBox::showPopup();
}

QColor RichColorComboBox::Value() const {
    return currentData().value<QColor>();
}

void RichColorComboBox::SetValue(const QColor& color) {
    setCurrentIndex(IndexOfColor(color));
}

int RichColorComboBox::IndexOfColor(const QColor& color) const {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).value<QColor>().rgb() == color.rgb()) return i;
    return -1;
}

RichFontComboBox::RichFontComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::ClickFocus);
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    addItems(families);
    setMaxVisibleItems(20);
    setCurrentIndex(-1);  // blank until a selection's font is found in the list
}

// Each name is shown in its own face, which only the dropped-down list shows: the faces are looked up
// when it first drops down, not for every toolbar that is made.
void RichFontComboBox::showPopup() {
    if (!popupReady_) {
        popupReady_ = true;
        for (int i = 0; i < count(); ++i) setItemData(i, QFont(itemText(i)), Qt::FontRole);
        view()->setMinimumWidth(300);
    }
    QComboBox::showPopup();
}

int RichFontComboBox::IndexOfFont(const QString& name) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool RichFontComboBox::DroppedDown() const {
    return popupReady_ && view()->isVisible();
}

RichSizeComboBox::RichSizeComboBox(QWidget* parent) : QComboBox(parent) {
    setFocusPolicy(Qt::ClickFocus);
    // The font first: the line edit made below takes it as it is made.
    QFont arial("Arial");
    arial.setPointSize(7);
    setFont(arial);
    addItems({"5", "8", "10", "11", "12", "14", "16", "18", "20", "22", "24", "36", "72"});
    // Editable through its own line edit: the drop-down list is then made when it first drops down, not
    // with every toolbar.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
}

int RichSizeComboBox::IndexOfSize(int size) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i).toInt() == size) return i;
    return -1;
}

}  // namespace ui
