// CSV text as spreadsheet programs read it: the one writer behind every export of a plan.
#pragma once

#include <string>
#include <vector>

/// One field of a CSV line: quoted, with inner quotes doubled, when it holds a comma, a quote or
/// a line break; otherwise as it is.
std::string CsvField(const std::string& text);

/// A whole CSV document in UTF-8: a byte-order mark (so that spreadsheet programs read the Chinese
/// titles), the titles line, then one line per row, every line ended by CR LF.
std::string CsvDocument(const std::vector<std::string>& titles,
                        const std::vector<std::vector<std::string>>& rows);
