// A problem's data packed for the page: zlib-compressed, then base64. The
// report pages and the JSON of a big run shrink about tenfold, so the page of
// a 2,000-problem deck opens in seconds; the page unpacks a problem with the
// browser's own DecompressionStream("deflate") when it is shown.
#pragma once

#include <string>
#include <string_view>

// Appends `data` packed to `out`; `scratch` is reused between calls.
// Returns false when zlib fails (out of memory).
bool append_packed(std::string& out, std::string_view data, std::string& scratch);

// Base64 (RFC 4648, with padding) of `bytes`, appended to `out`.
void append_base64(std::string& out, std::string_view bytes);
