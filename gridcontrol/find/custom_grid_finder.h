#pragma once
// TFCustomGridFinder: the base of the small "Suchen, Selektieren:" forms. A derived form fills the list
// and the position to show at; the form shows itself there, on the host's monitor, in front, and keeps
// 27 as its result key when it is closed without OK.
#include <QStringList>

#include "platform/gui/form.h"
#include "platform/gui/rect.h"

namespace gridcontrol {

inline constexpr int kFinderCancelKey = 27;

class TFCustomGridFinder : public gui::Form {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit TFCustomGridFinder(QWidget* parent = nullptr);
    ~TFCustomGridFinder() override;

    const gui::Rect& WorkArea() const { return workArea_; }
    QStringList& List() { return list_; }
    int ResultKey() const { return resultKey_; }
    void SetShowAt(int left, int top) {
        showLeft_ = left;
        showTop_ = top;
    }
    // Becomes the list's lines when the form is shown.
    void SetListText(const QString& text) { listText_ = text; }

    void done(int result) override;

  protected:
    // The overridable handlers. FormCreate and FormDestroy run while this class is built and torn down.
    virtual void FormDestroy();
    virtual void FormCreate();
    void FormShow() override;
    void FormKeyDown(gui::KeyInfo& key) override { (void)key; }
    virtual void FormCloseQuery(int closingResult, bool& canClose);

  private:
    gui::Rect workArea_;
    QStringList list_;
    int resultKey_ = 0;
    int showLeft_ = 0;
    int showTop_ = 0;
    QString listText_;
};

}  // namespace gridcontrol
