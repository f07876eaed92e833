// The CSV writer shared by the planner and the lists' export.
#include "CsvText.h"

namespace {

// Joins the fields with commas, each passed through CsvField, and ends the line with CR LF; an
// empty row still adds the line break.
void AppendLine(std::string& out, const std::vector<std::string>& fields)
{
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (c > 0)
            out += ',';
        out += CsvField(fields[c]);
    }
    out += "\r\n";
}

}  // namespace

std::string CsvField(const std::string& text)
{
    // Only a comma, a quote, CR or LF forces quoting, so most fields pass through unchanged; the
    // text 1,5 becomes the same text inside one pair of quotes.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvDocument(const std::vector<std::string>& titles,
                        const std::vector<std::vector<std::string>>& rows)
{
    std::string out = "\xEF\xBB\xBF";
    AppendLine(out, titles);
    for (const std::vector<std::string>& row : rows)
        AppendLine(out, row);
    return out;
}
