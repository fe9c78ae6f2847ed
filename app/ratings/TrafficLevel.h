#pragma once

#include <cstdint>

// A rating as a traffic light shows it. The values are the framework's Int32 levels.
enum class TrafficLevel : std::int32_t { Red = 0, Yellow = 1, Green = 2 };
