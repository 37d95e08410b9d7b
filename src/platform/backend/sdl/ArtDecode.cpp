// Atlas pages decoded from their PNG files by stb_image.
#include <stb_image.h>

#include "platform/log/Log.h"
#include "platform/render/ArtPages.h"

namespace eng {

PageImage decodePageImage(const std::filesystem::path& file) {
  PageImage img;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &img.w, &img.h, &channels, 4);
  if (!data) {
    log::error("art atlas " + file.string() + " cannot be read");
    return img;
  }
  img.pixels = {data, &stbi_image_free};
  return img;
}

}  // namespace eng
