#pragma once

// The whole run: dialogue, files, the loop over the problems of the deck.
// Returns the exit status: 0 at the end of the deck or when the engineer
// declines to replace the report, 1 when the run is stopped.
int vorbelt_main();
