#pragma once

// The pictures of the bundle resources. A picture that cannot be read is tried again on the next
// call; once read it is kept for the run.

#include <QPixmap>

namespace ResourcePictures {

QPixmap SmallStar();
QPixmap ZOVSplashPic();

} // namespace ResourcePictures
