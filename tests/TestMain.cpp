/*
 * Passes the command line to test_application::runAllTests and exits with its result.
 */
#include "TestApplication.h"

int main (int argc, char** argv) { return test_application::runAllTests (argc, argv); }
