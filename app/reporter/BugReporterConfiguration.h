#pragma once

#include <string>

// What the application adds to every report's details about its own state.
namespace BugReporterConfiguration {

std::string QueryApplicationState();

} // namespace BugReporterConfiguration
