// The SVG writer on maps built from the input (fuzz_map.h): the document is well-formed XML (as
// expat reads it) of the bitmap map's size, with no NaN or infinity among its numbers; a map the
// renderer refuses is refused with nothing written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/svg_document.h"
#include "formats/svg_writer.h"
#include "fuzz_map.h"
#include "platform/errors.h"

namespace {

void Fuzz(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::FuzzBytes in(data, size);
  const std::optional<velmora::fuzz::FuzzMap> made = velmora::fuzz::MakeFuzzMap(in);
  if (!made) return;
  const velmora::fuzz::FuzzMap& m = *made;
  std::int64_t w = 0, h = 0;
  try {
    w = velmora::MapWidth(m.Level, m.Style.Scale);
    h = velmora::MapHeight(m.Level, m.Style.Scale);
  } catch (const velmora::Error&) {
  }
  velmora::MemorySink sink;
  try {
    velmora::WriteSvgMap(m.Level, m.Style, sink);
  } catch (const velmora::Error&) {
    if (!sink.Bytes().empty()) throw std::logic_error("a refused map wrote text");
    return;
  }
  const std::string& text = sink.Bytes();
  // The numbers are integers; no text of a non-finite double may appear anywhere.
  for (const char* bad : {"nan", "NaN", "inf", "Inf"})
    if (text.find(bad) != std::string::npos) throw std::logic_error(std::string("found ") + bad);
  const velmora::test::SvgDocument doc = velmora::test::ParseSvg(text);  // throws when not XML
  const bool empty = w < 1 || h < 1;
  if (doc.Root.Name != "svg" || velmora::test::ToInt(doc.Root.At("width")) != (empty ? 0 : w) ||
      velmora::test::ToInt(doc.Root.At("height")) != (empty ? 0 : h))
    throw std::logic_error("the document is not the map's size");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz(data, size);  // a broken property throws, which ends the run
  return 0;
}
