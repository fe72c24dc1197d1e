/*
 * Opens a file through the caller's opener, reads map colours from it and gathers refusal, outcome
 * and cut-short position in one result.
 */
#include "colours/open_lgr.h"

#include "platform/located.h"

namespace velmora {

LgrOpened OpenLgrColors(const FileOpener& opener, const std::filesystem::path& path,
                        MapColors& colors) {
  LgrOpened opened;
  const auto source = OpenOrRefuse(opener, path, opened.Refused);
  if (!source) return opened;
  opened.Outcome =
      Located(*source, Stage::Reading, [&] { return ExtractLgrColors(source.get(), colors); });
  // The signature is checked before any colour is written, so colors is still unchanged here.
  if (opened.Outcome == LgrOutcome::NotLgr) {
    opened.Refused = NotRecognisedError(source->Name(), ErrorMet::NotAnLgr);
  }
  opened.CutShortAt = CutShortAt(*source);
  return opened;
}

}  // namespace velmora
