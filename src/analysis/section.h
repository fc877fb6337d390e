// Section properties of the precast beam alone and of the beam acting with
// the slab transformed to beam concrete. Inches, sq in, in^3, in^4.
#pragma once

struct Section {
  // Bare (non-composite) beam.
  float A = 0;    // area, sq in
  float YB = 0;   // centroid above the bottom, in
  float YT = 0;   // centroid to the top, DB - YB, in
  float I = 0;    // moment of inertia, in^4
  float ST = 0;   // section modulus, top fibre, in^3
  float SB = 0;   // section modulus, bottom fibre, in^3
  float W = 0;    // self-weight, k/ft

  // Composite section (slab transformed by ESLAB / EBEAM).
  float AC = 0;   // area of beam plus slab, sq in
  float HTF = 0;  // half the slab thickness, in
  float YBC = 0;  // composite centroid above the beam bottom, in
  float YTC = 0;  // composite centroid to the top of the beam, in
  float QS = 0;   // first moment of the slab about the composite centroid, in^3
  float IC = 0;   // composite moment of inertia, in^4
  float SBC = 0;  // composite section modulus, bottom of beam, in^3
  float STC = 0;  // composite section modulus, top of beam, in^3
};
