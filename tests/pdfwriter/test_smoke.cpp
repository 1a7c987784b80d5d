/*
 * Checks that the writer class builds, links and reports version 1.9.1.
 */
#include <gtest/gtest.h>

#include "pdfwriter/clsScrittorePDF.h"

TEST(Smoke, Builds) {
  clsScrittorePDF pdf;
  EXPECT_EQ(pdf.Version(), "1.9.1");
}
