# Sourced by the bench scripts.
# clock_us VAR: the wall clock in microseconds into VAR, read by the shell
# itself: a `date` process at each end of a timing would add its own start
# and exit (about 8 ms on the virtual machines here) to every figure.
clock_us() {
  local t=$EPOCHREALTIME
  printf -v "$1" '%s' "${t//[!0-9]/}"
}
