/*
 * Joins both parts with one tab, so "hi" and "u" give "hi\tu".
 */
#include "platform/share/share_sheet.h"

namespace pel {

std::string shareMessage(std::string_view text, std::string_view link) {
  std::string message(text);
  if (!link.empty()) {
    message += '\t';
    message += link;
  }
  return message;
}

}  // namespace pel
