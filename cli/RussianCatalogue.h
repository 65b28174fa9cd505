// rugo's Russian message catalogue, po/ru.po compiled, as rugo.exe carries
// it. Windows only; the source is made at build time.
#pragma once

#include <span>

namespace rugo {

std::span<const unsigned char> RussianCatalogue();

}  // namespace rugo
