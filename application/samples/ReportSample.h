#pragma once
// The report sample: orders kept in the document, summed per customer
// within each region, with the report's state in a heading.
#include <string>

bool writeReportSample(const std::string& path, std::string* error);
