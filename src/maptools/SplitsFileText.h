//! A map's splits as a LiveSplit splits file (.lss), laid out as LiveSplit itself saves one.
#pragma once

#include <string>
#include <vector>

namespace splitsfile {

// The whole file for a run named gameName, category "Any%", offset 0, with one segment per
// name in order and no times. UTF-8 as given (names are kept as written, accents and all);
// every text is escaped for XML. The same arguments give the same bytes.
std::string Text(const std::string& gameName, const std::vector<std::string>& segmentNames);

// text with &, <, >, " and ' written as XML references.
std::string XmlEscaped(const std::string& text);

}  // namespace splitsfile
