#pragma once
// Render tests as data files: a picture made by a test is compared with the expected PNG picture kept
// beside its input. A picture that differs is written beside the expected one as NAME.actual.png, so
// that a person can look at both. Expected pictures are made on purpose only: with the environment
// variable VORLUX_UPDATE_RENDER set, the comparison writes the picture as the expected one instead
// (the update targets and scripts set it; a plain test run never does).
//
//   EXPECT_TRUE(testing_support::MatchesPicture(image, dir / "bold.png"));
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// True when VORLUX_UPDATE_RENDER is set: expected pictures are being made anew.
bool UpdatingPictures();

// Compares `actual` with the PNG at `expected` pixel by pixel (both as 32-bit RGB). On a difference
// the failure says how many pixels differ and where, and the picture is saved as NAME.actual.png; on
// a match a stale NAME.actual.png is removed.
::testing::AssertionResult MatchesPicture(const QImage& actual, const std::filesystem::path& expected);

// The bounding box of the pixels that differ between two images of the same size (null when none).
QRect DiffBox(const QImage& a, const QImage& b);

// The files in `dir` with the extension (".markup"), sorted by name: the cases of a data-file test.
std::vector<std::string> DataFiles(const std::filesystem::path& dir, const std::string& extension);

// A case's file name as a test name: every character other than a letter or digit becomes "_".
std::string CaseName(const std::string& fileName);

}  // namespace testing_support
