/*
 * Answers the application-state query with a fixed text.
 */
#include "BugReporterConfiguration.h"

std::string BugReporterConfiguration::QueryApplicationState() { return "Just a test for the application state"; }
