// Section properties of the precast beam alone and of the beam acting with
// the slab transformed to beam concrete. Inches, sq in, in^3, in^4.
#pragma once

struct Section {
  // Bare (non-composite) beam.
  float A = 0;    // area
  float YB = 0;   // centroid above the bottom
  float YT = 0;   // centroid to the top, DB - YB
  float I = 0;    // moment of inertia
  float ST = 0;   // section modulus, top fibre
  float SB = 0;   // section modulus, bottom fibre
  float W = 0;    // self-weight, k/ft

  // Composite section (slab transformed by ESLAB / EBEAM).
  float AC = 0;   // area of beam plus slab
  float HTF = 0;  // half the slab thickness
  float YBC = 0;  // composite centroid above the beam bottom
  float YTC = 0;  // composite centroid to the top of the beam
  float QS = 0;   // first moment of the slab about the composite centroid
  float IC = 0;   // composite moment of inertia
  float SBC = 0;  // composite section modulus, bottom of beam
  float STC = 0;  // composite section modulus, top of beam
};
