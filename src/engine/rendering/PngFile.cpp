#include "engine/rendering/PngFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <stb_image_write.h>

namespace engine {
namespace fs = std::filesystem;

bool PngFile::CheckWritable(const fs::path& path, std::string& error) {
  if (path.empty()) {
    error = "the screenshot path is empty; give a file name such as shot.png";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // Not starting with a one-character literal: g++ 12 -O3 warns falsely (-Wrestrict) on "'" + text.
    error = "the path '" + path.string() + "' is a folder; give a file name such as " +
            (path / "shot.png").string();
    return false;
  }
  fs::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (!fs::is_directory(folder, ec)) {
    error = "the folder '" + folder.string() + "' of '" + path.string() + "' does not exist; create it first";
    return false;
  }
  if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)) {
    error = "the file '" + path.string() + "' cannot be written (no permission); choose another place";
    return false;
  }
  return true;
}

bool PngFile::Write(const fs::path& path, const PixelImage& image, std::string& error) {
  if (image.empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "no picture to write to '" + path.string() + "' (the image is empty)";
    return false;
  }
  if (!CheckWritable(path, error)) return false;
  // Encoded in memory first: stbi_write_png ignores failed writes and would report a cut file as
  // written. The file is then written here, where every failure has the system's reason.
  std::string png;
  auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(),
                              image.width * 4)) {
    error = "could not encode the picture for '" + path.string() + "'";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "could not write '" + path.string() + "': " + std::strerror(errno);
    return false;
  }
  bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  int reason = written ? 0 : errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    reason = errno;
  }
  if (!written) {
    error = "could not write '" + path.string() + "': " + std::strerror(reason);
    // A cut picture is worse than none; a link to somewhere else (a device) is not ours to remove.
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
    return false;
  }
  return true;
}

}  // namespace engine
