#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "gtk_probe.h"
#include "system/user_environment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (at build time) needs no display.
  if (!::testing::GTEST_FLAG(list_tests))
    gtk_tests::displayOpen = port::initialise(argc, argv, sys::setForThisProgram);
  return RUN_ALL_TESTS();
}
