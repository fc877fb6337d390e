// The page's style sheet and scripts, embedded when vorbelt is built from
// web/render/render.js (the chart renderer), web/html/page.js and
// web/html/page.css.
#pragma once

extern const char kRenderScript[];
extern const char kPageScript[];
extern const char kPageStyle[];
