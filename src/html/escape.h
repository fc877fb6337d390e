// Deck text (titles, card text, messages, report pages) is data: these put it
// into the page as text, never as markup.
#pragma once

#include <string>
#include <string_view>

// Text content or a quoted attribute value: & < > " ' become references;
// control bytes other than line feed and tab become their Unicode control
// pictures (U+2400...), so a stray byte in a deck is seen, not swallowed.
void append_html_text(std::string& out, std::string_view text);

// A JSON text placed inside <script type="application/json">: every "<"
// becomes \u003c, so no title can close the element ("</script>") or open a
// comment ("<!--"). Inside JSON strings this is the same character; outside
// them a JSON text holds no "<".
void append_script_json(std::string& out, std::string_view json);
