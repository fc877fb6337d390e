// Text written now and read back once at the end, held in memory
// compressed: the rows of the page's index, which come one per problem but
// stand at the end of the page. Rows differ little from one another, so a
// run of 20,000 problems holds well under a megabyte; no file is needed, so
// a small or read-only temporary folder cannot fail the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Spool {
 public:
  Spool();
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // Adds `text`; false when zlib runs out of memory.
  bool add(std::string_view text);
  // Hands every byte added, in order and in pieces, to `put`; once only.
  // False when zlib runs out of memory.
  bool read(const std::function<void(std::string_view)>& put);

 private:
  struct Stream;
  std::unique_ptr<Stream> z_;
  std::string pending_;  // added and not yet compressed
  std::string packed_;   // compressed so far
  bool ok_ = true;
  bool compress(bool finish);
};
