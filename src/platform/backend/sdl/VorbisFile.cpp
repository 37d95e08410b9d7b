// The one definition of the Vorbis decoder, and whole-file decoding with it.
#include "platform/backend/sdl/VorbisFile.h"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#pragma GCC diagnostic pop

namespace eng::backend {

// Decodes a whole Vorbis file into interleaved 16-bit samples, one chunk at a time until the
// decoder delivers no more. Once the file has opened, both outcomes pass through the single close
// after the loop.
bool readVorbis(const std::filesystem::path& file, VorbisPcm& out, std::string& error) {
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_filename(file.string().c_str(), &code, nullptr);
  if (!v) {
    error = code == VORBIS_file_open_failure ? "the file cannot be opened" : "not an Ogg Vorbis file";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  out.channels = info.channels;
  out.rate = static_cast<int>(info.sample_rate);
  out.samples.clear();
  // The stream length counts samples per channel, hence the multiplication; it only sizes the
  // reservation, and the loop decides how much is stored.
  out.samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) * info.channels);
  std::vector<short> chunk(static_cast<size_t>(4096 * info.channels));
  for (;;) {
    const int frames =
        stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(), static_cast<int>(chunk.size()));
    // The decoder takes the buffer size in shorts but returns frames: a full stereo chunk is 4096
    // frames, so 8192 shorts are appended.
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
  }
  // The error has to be read before closing, which frees the decoder.
  const int failure = stb_vorbis_get_error(v);
  stb_vorbis_close(v);
  // Damage after some decoded audio still succeeds with what was read; an error with no samples at
  // all fails.
  if (out.channels <= 0 || (out.samples.empty() && failure != VORBIS__no_error)) {
    error = "the Vorbis data is damaged";
    return false;
  }
  return true;
}

}  // namespace eng::backend
