#pragma once
#include "io/indexed.h"
#include "io/report.h"

// Strands bonded from the beam end not yet effective within `length` (ft):
// for rows 1..NROWS and stations 1..min(K,10) within the length, D(r,j) =
// Q(r,1) (1 - x/length) and NT(j) = NTOPST(1) x / length, x the distance of
// station j from the beam end. Other entries are left untouched.
void DEVEL(int NROWS, const RowsByStations<float>& Q, float XDIST, float length,
           RowsByStations<float>& D, Stations<float>& NT, const Stations<int>& NTOPST,
           float LENGTH, int K, Report& report);
