#pragma once
// TCheckComboBox: the find bar's term box, an editable combo box with a check box in front of its text
// and a prompt shown while the text is empty. It is flat: a single-pixel frame, no raised button face.
// Keys reach OnKeyDown in the window system's vocabulary before the box handles them; a handler
// consumes a key by setting its code to 0.
#include <QWidget>
#include <functional>

#include "platform/gui/keys.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace gridcontrol {

class TCheckComboBox : public QWidget {
    Q_OBJECT

  public:
    explicit TCheckComboBox(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    QString EmptyText() const;
    void SetEmptyText(const QString& text);
    bool Checked() const;
    void SetChecked(bool on);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void SetDropDownRows(int rows);
    void SetDropDownWidth(int width);

    QComboBox* Combo() const { return combo_; }
    QCheckBox* CheckBox() const { return check_; }
    QLineEdit* Edit() const;

    std::function<void()> OnChange;
    std::function<void(gui::KeyInfo& key)> OnKeyDown;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QCheckBox* check_;
    QComboBox* combo_;
};

}  // namespace gridcontrol
