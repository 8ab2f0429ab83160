// Share sheet: hands a text, a link and a PNG picture to the app the user picks.
//
// share() never throws and says only whether the picture was handed over
// (false after an error line when it could not be); whatever the user then
// does is not reported back. The message is one text: the text, then a tab and the
// link when the link is not empty (shareMessage). `name` is what the picture
// is called where the platform keeps it under a name of its own (the
// browser's download), without folder or ending; "" leaves it to the
// platform. lastHandover() says how the latest share that worked went: to a
// share sheet, or saved as a download because there was none to take it.
//
// The desktop share sheet puts each share into the outbox folder of the data
// folder ("<data folder>/outbox"): a copy of the picture as share-N.png (a
// film as share-N.mp4 or share-N.webm) and the message as share-N.txt (UTF-8), N one more than the highest number in
// the outbox (1 in an empty one; `name` is not used). The copy keeps the shared picture even when
// the source file is replaced by the next screenshot. Both files are written
// through a temporary file and a rename, the text first and the picture
// last, so an entry whose picture exists is complete. The outbox keeps the
// newest kOutboxEntries entries: older ones, and texts a failed share left
// without a picture, are removed after each share. When an opener program is
// set, it is then started with two arguments, the outbox picture's path and
// the message, from an argument vector (posix_spawnp, searched on PATH), so
// no shell ever sees them, and with its output on /dev/null; it is not
// waited for. A picture that cannot be
// read or an outbox that cannot be written is an error line and no opener
// run. The recording share sheet keeps the calls for tests. shareSheet() is
// the share sheet in force; setShareSheet() swaps it.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pel {

// How many shares the desktop outbox keeps.
inline constexpr std::size_t kOutboxEntries = 50;

// The text and the link as one message: "text\tlink", or "text" for no link.
std::string shareMessage(std::string_view text, std::string_view link);

// Where a share went.
enum class Handover { Sheet, Download };

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Offers `text`, `link` and the PNG file at `imagePath` for sharing.
  // False when the picture could not be handed over.
  virtual bool share(std::string_view text, std::string_view link, const std::string& imagePath,
                     std::string_view name = {}) = 0;
  virtual Handover lastHandover() const { return Handover::Sheet; }
  // Where the latest share was placed, for telling the user ("" when the
  // platform's sheet took it out of the app's hands or it failed).
  virtual std::string lastPlaced() const { return {}; }
};

class DesktopShareSheet : public ShareSheet {
 public:
  // `opener`: the program to start for each share ("" for none).
  explicit DesktopShareSheet(std::string opener = {});
  void setOpener(std::string opener) { opener_ = std::move(opener); }
  const std::string& opener() const { return opener_; }
  // "<data folder>/outbox" of the data folder now in force.
  static std::string outboxFolder();

  bool share(std::string_view text, std::string_view link, const std::string& imagePath,
             std::string_view name = {}) override;
  // The outbox picture of the latest share that worked.
  std::string lastPlaced() const override { return lastPlaced_; }
  // Blocks until every opener started so far has ended and reaps it.
  void waitForChildren();

 private:
  void reapEnded();
  void startOpener(const std::string& picture, const std::string& message);
  std::string opener_;
  std::string lastPlaced_;
  std::vector<pid_t> children_;
};

class RecordingShareSheet : public ShareSheet {
 public:
  struct Shared {
    std::string text;
    std::string link;
    std::string imagePath;
    bool operator==(const Shared&) const = default;
  };
  bool share(std::string_view text, std::string_view link, const std::string& imagePath,
             std::string_view name = {}) override {
    if (failing) return false;
    shares.push_back({std::string(text), std::string(link), imagePath});
    names.emplace_back(name);
    return true;
  }
  Handover lastHandover() const override { return handover; }
  std::string lastPlaced() const override { return placed; }
  std::vector<Shared> shares;
  // The name given with each share, in the same order.
  std::vector<std::string> names;
  // What lastHandover() and lastPlaced() say.
  Handover handover = Handover::Sheet;
  std::string placed;
  // Set: every share fails, as one whose picture cannot be handed over.
  bool failing = false;
};

// The share sheet in force: the desktop one unless another was set.
ShareSheet& shareSheet();
// The app's desktop share sheet (to set its opener from the configuration).
DesktopShareSheet& desktopShareSheet();
// Makes `sheet` the share sheet in force (not owned; it must outlive its use);
// nullptr restores the desktop share sheet.
void setShareSheet(ShareSheet* sheet);

}  // namespace pel
