// calchost --report on the sample order: what the module changed, line by line, as text and as JSON.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>

#include "tests/register/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Each test runs calchost as its own process with a fresh module folder and the shared sample
// order, and reads the report from standard output.
class Report : public ::testing::Test {
  protected:
    void SetUp() override {
        // The module beside the user's footer file, as in a host installation.
        const fs::path build = std::getenv("VORLUX_BUILD_DIR");
        const fs::path source = std::getenv("VORLUX_SOURCE_DIR");
        fs::copy_file(build / "Vorlux.so", module.File("Vorlux.so"));
        // With this footer file present, an accepted call reports the footer as replaced, while a
        // cancelled call still reports it unchanged.
        fs::copy_file(source / "examples" / "Vorlux.RTF", module.File("Vorlux.RTF"));
        calchost = (build / "calchost").string();
        order = (source / "examples" / "sample_order.txt").string();
    }
    // A non-zero exit fails the test and shows standard error, yet the result is still returned so
    // the later checks run.
    register_test::ProgramResult Run(const char* drive, const char* report) {
        auto r =
            register_test::RunProgram(calchost, {"--module", module.File("Vorlux.so"), drive, report, order});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    QJsonObject Json(const char* drive) {
        const register_test::ProgramResult r = Run(drive, "--report=json");
        QJsonParseError error;
        // All of standard output must parse as one JSON document; on a parse error doc.object() is
        // empty and the field checks below fail as well.
        QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "standard output is the JSON alone:\n" << r.out;
        return doc.object();
    }
    testing_support::TempDir module;
    std::string calchost, order;
};

}  // namespace

TEST_F(Report, AcceptedCallListsEveryArticleLineWithTaxAndSumAndTheLinesLeftAlone) {
    const QJsonObject report = Json("--accept");
    EXPECT_TRUE(report["written"].toBool());
    EXPECT_EQ(report["outcome"].toString(), "written back");
    const QJsonArray lines = report["lines"].toArray();
    // The six lines are a title line, three article lines, a text line, then one more article
    // line.
    ASSERT_EQ(lines.size(), 6);
    struct Expected {
        bool changed;
        const char* taxAfter;
        const char* reason;
    };
    // A null reason marks a changed line, whose left_alone_because must read as empty.
    const Expected expected[] = {{false, "", "title line"}, {true, "19", nullptr},    {true, "19", nullptr},
                                 {true, "19", nullptr},     {false, "", "text line"}, {true, "19", nullptr}};
    for (int i = 0; i < 6; ++i) {
        const QJsonObject line = lines[i].toObject();
        EXPECT_EQ(line["line"].toInt(), i + 1);
        EXPECT_EQ(line["changed"].toBool(), expected[i].changed) << i;
        EXPECT_EQ(line["tax"].toObject()["after"].toString().toStdString(), expected[i].taxAfter) << i;
        if (expected[i].changed) {
            // Each article line goes from the low rate 7 to the high rate 19.
            EXPECT_EQ(line["tax"].toObject()["before"].toString(), "7") << i;
        }
        EXPECT_EQ(line["left_alone_because"].toString().toStdString(),
                  expected[i].reason ? expected[i].reason : "")
            << i;
    }
    EXPECT_EQ(lines[1].toObject()["designation"].toString(), "Wandfliesen verlegen");
    EXPECT_EQ(lines[1].toObject()["sum"].toObject()["after"].toString(), "486,25");
    EXPECT_EQ(report["footer"].toString(), "replaced");
    // Sum and total keep their values across the call, so only the tax rate of the article lines
    // changes.
    EXPECT_DOUBLE_EQ(report["total"].toObject()["before"].toDouble(), 1080.90);
    EXPECT_DOUBLE_EQ(report["total"].toObject()["after"].toDouble(), 1080.90);
}

TEST_F(Report, CancelledCallChangesNothing) {
    const QJsonObject report = Json("--cancel");
    EXPECT_FALSE(report["written"].toBool());
    EXPECT_EQ(report["outcome"].toString(), "not changed: cancelled");
    for (const QJsonValue& line : report["lines"].toArray()) {
        EXPECT_FALSE(line.toObject()["changed"].toBool());
        // An article line is not "already at the full rate": the call changed nothing.
        const QString reason = line.toObject()["left_alone_because"].toString();
        // Title and text lines keep the reason of their kind even in a cancelled call.
        EXPECT_TRUE(reason == "not changed: cancelled" || reason == "title line" || reason == "text line")
            << reason.toStdString();
    }
    EXPECT_EQ(report["footer"].toString(), "unchanged");
}

TEST_F(Report, TextReportSaysTheSameInWords) {
    const std::string out = Run("--accept", "--report").out;
    // Each changed line gets a heading with its line and position number, then an indented line of
    // before and after values; the spaces must match exactly.
    EXPECT_NE(out.find("line 2  Pos. 1  Wandfliesen verlegen\n      tax 7 -> 19   sum 486,25 -> 486,25"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Fliesenarbeiten Bad  (title line)"), std::string::npos) << out;
    EXPECT_NE(out.find("Footer: replaced"), std::string::npos) << out;
    // Notes go to standard error, which leaves standard output to the report alone.
    EXPECT_EQ(out.find("CalcModuleRun returned"), std::string::npos) << "notes go to standard error";
}
