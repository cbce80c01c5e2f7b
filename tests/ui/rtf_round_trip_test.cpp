// Footers written by another word processor (see data/rtf/README.md) go into the editor, out through
// our writer and into the editor again: the editor shows the same text, formats, tables, links and
// pictures both times, also after the user changed something.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextCursor>
#include <fstream>
#include <iterator>

#include "platform/gui/application.h"
#include "tests/ui/shown_document.h"
#include "ui/richtext/rich_edit.h"

namespace {

using ui::RichEdit;

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(RTF_DATA_DIR) + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An editor as the footer page has it.
class Editor : public RichEdit {
  public:
    Editor() {
        QFont tahoma("Tahoma");
        tahoma.setPixelSize(13);
        setFont(tahoma);
        document()->setDefaultFont(tahoma);
        resize(566, 190);
    }
    std::string Shown() const { return shown::Document(*document()); }
    void Select(const QString& text) {
        QTextCursor found = document()->find(text);
        ASSERT_FALSE(found.isNull()) << text.toStdString();
        setTextCursor(found);
    }
};

// What the editor shows after the content of `editor` was saved and loaded again.
std::string ShownAfterSaveAndLoad(const RichEdit& editor) {
    Editor reloaded;
    reloaded.SetRtfText(editor.RtfText());
    return reloaded.Shown();
}

class FooterRoundTrip : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { gui::EnsureApplication(); }
};

TEST_P(FooterRoundTrip, TheEditorShowsTheSameAfterSaveAndLoad) {
    Editor editor;
    editor.SetRtfText(ReadFixture(GetParam()));
    EXPECT_EQ(ShownAfterSaveAndLoad(editor), editor.Shown());
}

TEST_P(FooterRoundTrip, EditsComeBackAsTheUserMadeThem) {
    Editor editor;
    editor.SetRtfText(ReadFixture(GetParam()));
    editor.Select("a");
    editor.SetSelStyle(ui::FontStyle::Bold, true);
    editor.SetSelColor(QColor(0, 128, 0));
    editor.SetSelSize(14);
    QTextCursor end = editor.textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText("Neu");
    editor.setTextCursor(end);
    editor.SetSelAlignment(rtf::Alignment::Right);
    EXPECT_EQ(ShownAfterSaveAndLoad(editor), editor.Shown());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FooterRoundTrip,
                         testing::Values("footer_table.rtf", "footer_layout.rtf", "libreoffice_footer.rtf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

// The fixtures really hold what the round trip is about: it would pass trivially otherwise.
TEST(FooterFixtures, TableLinksAndPicturesAreShown) {
    gui::EnsureApplication();
    Editor editor;
    editor.SetRtfText(ReadFixture("footer_table.rtf"));
    const std::string shown = editor.Shown();
    // Cell edges at 1905, 5895 and 7200 twips: columns of 127, 266 and 87 pixels.
    EXPECT_NE(shown.find("table 3x3 widths 127px 266px 87px"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Raiffeisen \""), std::string::npos) << shown;
    EXPECT_NE(shown.find("link=https://www.example.com/agb?lang=de&v=2"), std::string::npos) << shown;
    EXPECT_NE(
        shown.find(
            "\"buchhaltung@example.com\" [Arial 10pt underline #000080 link=mailto:buchhaltung@example.com]"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("picture 48x24 of 48x24"), std::string::npos) << shown;  // PNG
    EXPECT_NE(shown.find("picture 80x40 of 40x20"), std::string::npos) << shown;  // JPEG at 200 %
    EXPECT_NE(shown.find("paragraph right [Arial 10pt #000000]\n      \"CHF\""), std::string::npos) << shown;
}

TEST(FooterFixtures, RowsWithFewerCellsSpanTheColumns) {
    gui::EnsureApplication();
    Editor editor;
    editor.SetRtfText(ReadFixture("footer_layout.rtf"));
    const std::string shown = editor.Shown();
    EXPECT_NE(shown.find("table 2x3 widths 204px 204px 164px"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cell 1,0 span 2"), std::string::npos) << shown;
    EXPECT_NE(shown.find("cell 1,2 span 1"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Muster AG\" [DejaVu Sans 9pt bold #000000]\n    paragraph left [DejaVu Sans 9pt "
                         "#000000]\n      "
                         "\"Bahnhofstrasse 1\""),
              std::string::npos)
        << shown;
}

}  // namespace
