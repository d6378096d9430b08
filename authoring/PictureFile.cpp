/*
 * Chooses the picture loader from the path's last character, without looking at the file's
 * contents.
 */
#include "authoring/PictureFile.h"

#include "gif/GifUnit.h"
#include "platform/ui/Picture.h"

namespace authoring {

// The empty test must come first, since back() needs at least one character.
bool IsGifName(const std::string& path) { return !path.empty() && (path.back() == 'f' || path.back() == 'F'); }

std::unique_ptr<TBitmap> LoadPicture(const std::string& path) {
  if (!IsGifName(path)) return LoadPictureFile(path);
  TGifFile gif;
  gif.LoadFromFile(path);
  return gif.AsBitmap();
}

}  // namespace authoring
