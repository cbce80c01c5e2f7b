#pragma once
// TFFindInterface: the borderless find bar. A term box with history, "&Volltextsuche" to scan the data
// set, "Abbrechen" while the scan runs, a thin red progress bar, the result label, and "Zurück" and "Vor"
// to step through the records found. A derived form sets the data set and decides in RecordMatches
// whether the data set's current record matches the term; the bar runs the scan (find_scan.h), keeps
// the found records (bookmark_list.h) and reports through its label and the module's one balloon.
#include <QLabel>
#include <memory>
#include <string>

#include "gridcontrol/editors/check_combo_box.h"
#include "gridcontrol/editors/flat_progress_bar.h"
#include "gridcontrol/find/bookmark_list.h"
#include "gridcontrol/find/find_data_set.h"
#include "gridcontrol/find/find_scan.h"
#include "platform/gui/form.h"
#include "ui/buttons/flat_button.h"

namespace gridcontrol {

inline constexpr int kFindBarWidth = 372;
inline constexpr int kFindBarHeight = 36;

class TFFindInterface : public gui::Form, private FindScanClient {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit TFFindInterface(QWidget* parent = nullptr);
    ~TFFindInterface() override;

    // The overridable operations.
    virtual void RunFullTextSearch();
    virtual void AfterGotoFound() {}
    bool CanSearch() override { return true; }
    void AfterSearch() override {}
    bool RecordMatches() override { return false; }

    FindDataSet* DataSet() const { return scan_.DataSet(); }
    void SetDataSet(FindDataSet* dataSet);
    TSimpleBookmarkList& Bookmarks() { return bookmarks_; }
    bool Searching() const { return scan_.Running(); }
    bool AbortRequested() const { return scan_.AbortRequested(); }

    // The history file's name and the auto-setting key; when both are set, the check box and the term
    // list are loaded at once from the files in the history folder (the running program's folder).
    void SetHistoryNames(const std::string& historyFileName, const std::string& autoSettingKey);
    void SetHistoryFolder(const std::string& folder) { historyFolder_ = folder; }
    const std::string& HistoryFolder() const { return historyFolder_; }
    // The term box's text, trimmed.
    QString Term() const;

    // The handlers.
    void flfinderClick();
    void fcaClick();
    void DCCfullSChange();
    void DCCfullSKeyDown(gui::KeyInfo& key);

    TCheckComboBox* DCCfullS;
    ui::TFlatButton* flfinder;
    ui::TFlatButton* fca;
    ui::TFlatButton* fbprev;
    ui::TFlatButton* fbnext;
    QLabel* Lbfullresult;
    TFlatProgressBar* fpfull;

  protected:
    // The bar has no Escape of its own: a hosting form that wants Escape to cancel routes it to fcaClick.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateControls();
    void ConnectControls();
    void LoadHistory();
    void MirrorStepButtons();

    // What the scan shows.
    void ShowBalloon(const QString& text) override;
    void HideBalloon() override;
    void SetResultText(const QString& text) override;
    void SetResultVisible(bool visible) override;
    void SetSearching(bool searching) override;
    void SetProgress(int position, int maximum) override;
    void ProcessPendingEvents() override;
    void SaveHistory() override;

    TSimpleBookmarkList bookmarks_;
    FindScan scan_;
    std::string historyFolder_;
    std::string historyFileName_;
    std::string autoSettingKey_;
};

// Registers TFFindInterface and TFCustomGridFinder under their class names.
void RegisterFindForms();

}  // namespace gridcontrol
