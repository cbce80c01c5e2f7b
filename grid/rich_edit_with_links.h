#pragma once
// TRichEditWithLinks: the text panes of the preview view. A rich edit that detects links in its text and
// reports a click on one (its character range and text) only while nothing is selected, lets protected
// text be changed, reports Page Up, Page Down and End after handling them, and takes the Tab key only
// while Ctrl is held unless it wants tabs.
#include <QString>
#include <functional>

#include "platform/gui/color.h"
#include "ui/richtext/rich_edit.h"

class TRichEditWithLinks : public ui::RichEdit {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColor)
    Q_PROPERTY(bool AllowObjects READ AllowObjects WRITE SetAllowObjects)
    Q_PROPERTY(bool OLEDragDrop READ OLEDragDrop WRITE SetOLEDragDrop)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)

  public:
    explicit TRichEditWithLinks(QWidget* parent = nullptr);

    gui::TColor Color() const { return color_; }
    void SetColor(gui::TColor c);
    // Embedded objects are kept as the document holds them; the switch is kept for the form's settings.
    bool AllowObjects() const { return allowObjects_; }
    void SetAllowObjects(bool on) { allowObjects_ = on; }
    // Off: nothing can be dragged into or out of the pane.
    bool OLEDragDrop() const { return oleDragDrop_; }
    void SetOLEDragDrop(bool on);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool on);

    std::function<void(QObject* sender, int cpMin, int cpMax, const QString& text)> OnHyperlinkClicked;
    std::function<void(QObject* sender, int key)> OnBlockKeyDown;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void LinkClicked(int cpMin, int cpMax, const QString& text);

    gui::TColor color_ = gui::clWindow;
    bool allowObjects_ = false;
    bool oleDragDrop_ = true;
    bool wantTabs_ = false;
};
