/*
 * A Spool gathers added text in pending_ and, each time it reaches kChunk bytes, deflates it onto
 * packed_ through the one zlib stream made in the constructor. read finishes that stream, ends it,
 * then inflates packed_ in kChunk pieces to the callback and frees the compressed bytes. Any zlib
 * failure sets ok_ false, after which add and read return false.
 */
#include "html/spool.h"

#include <zlib.h>

namespace {

// Text gathered before it is compressed: large enough for zlib to find the
// repeats between rows, small beside the run's other buffers.
constexpr size_t kChunk = 1 << 16;

}  // namespace

struct Spool::Stream {
  z_stream z{};
  bool open = false;
};

Spool::Spool() : z_(std::make_unique<Stream>()) {
  // Level 1, the fastest: the rows are repetitive enough for it.
  z_->open = deflateInit(&z_->z, 1) == Z_OK;
  ok_ = z_->open;
}

Spool::~Spool() {
  if (z_->open) deflateEnd(&z_->z);
}

bool Spool::compress(bool finish) {
  z_stream& z = z_->z;
  z.next_in = reinterpret_cast<Bytef*>(pending_.data());
  z.avail_in = static_cast<uInt>(pending_.size());
  int rc;
  do {
    char out[kChunk];
    z.next_out = reinterpret_cast<Bytef*>(out);
    z.avail_out = sizeof out;
    rc = deflate(&z, finish ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_STREAM_ERROR) return ok_ = false;
    packed_.append(out, sizeof out - z.avail_out);
  } while (z.avail_out == 0 || (finish && rc != Z_STREAM_END));
  pending_.clear();
  return true;
}

bool Spool::add(std::string_view text) {
  if (!ok_) return false;
  pending_ += text;
  // Compression waits until at least kChunk bytes are pending, so zlib sees long runs of rows at
  // once.
  return pending_.size() < kChunk || compress(false);
}

bool Spool::read(const std::function<void(std::string_view)>& put) {
  if (!ok_ || !compress(true)) return false;
  // The deflate stream is ended before inflating, so its memory is not held alongside the inflate
  // stream's.
  deflateEnd(&z_->z);
  z_->open = false;
  z_stream in{};
  if (inflateInit(&in) != Z_OK) return ok_ = false;
  in.next_in = reinterpret_cast<Bytef*>(packed_.data());
  in.avail_in = static_cast<uInt>(packed_.size());
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    char out[kChunk];
    in.next_out = reinterpret_cast<Bytef*>(out);
    in.avail_out = sizeof out;
    rc = inflate(&in, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    put(std::string_view(out, sizeof out - in.avail_out));
  }
  inflateEnd(&in);
  packed_.clear();
  packed_.shrink_to_fit();
  return ok_ = rc == Z_STREAM_END;
}
