#include "container_counts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "edge_buckets.h"
#include "edge_crossing.h"
#include "platform/errors.h"
#include "platform/task_threads.h"
#include "point_index.h"

namespace velmora {

namespace {

// The bounding box of a polygon that can contain a point, widened in X by a margin that covers
// the rounding of the crossing X. Exactly, a counted edge meets the line through py at an X
// within the box. Computed, that X is off by at most about a dozen units in the last place of the
// 64-bit significand of the larger |X| of the edge (every intermediate is in range for finite
// doubles, so the relative error bound holds). A point left of the widened box thus toggles on
// every counted edge, and their number is even (they are the sign changes of y > py around a
// closed outline); a point right of it toggles on none. Either way it is not inside, so only
// points in the widened box need the test. In Y the box is exact: an edge counts only when its
// lower end is <= py < its upper end.
struct ContainerBox {
  double x0, x1, y0, y1;  // x0 <= px < x1 and y0 <= py < y1 for a point that may lie inside
  bool finite;            // every coordinate of the polygon is a finite number
};

// One pass over the vertices gives both the box and the check of the coordinates.
ContainerBox WidenedBox(const polygon& p) {
  if (p.VertexHigh < 0) return {0, 0, 0, 0, true};
  double min_x = p.Vertices[0].X, max_x = min_x;
  double min_y = p.Vertices[0].Y, max_y = min_y;
  bool nan = false;
  for (std::int32_t k = 0; k <= p.VertexHigh; ++k) {
    const Vertex& v = p.Vertices[k];
    nan |= std::isnan(v.X) || std::isnan(v.Y);
    min_x = std::min(min_x, v.X);
    max_x = std::max(max_x, v.X);
    min_y = std::min(min_y, v.Y);
    max_y = std::max(max_y, v.Y);
  }
  // An infinite coordinate shows in the box itself.
  const bool finite = !nan && std::isfinite(min_x) && std::isfinite(max_x) &&
                      std::isfinite(min_y) && std::isfinite(max_y);
  const double magnitude = std::max(std::fabs(min_x), std::fabs(max_x));
  // Far wider than the rounding bound (about 1e-18 relative); the absolute part covers tiny
  // magnitudes, where the relative margin itself would underflow. Widening only ever adds tests.
  const double margin = magnitude * 1e-12 + 1e-300;
  return {min_x - margin, max_x + margin, min_y, max_y, finite};
}

// A polygon with this many vertices, tested against this many points, has its edges sorted
// into bands first; below that the plain walk over all edges is cheaper.
constexpr std::int32_t kBandedVertices = 32;
constexpr std::size_t kBandedPoints = 4;

// A level with this many vertices has its boxes and crossing tests shared out among threads, in
// tasks of this many polygons or points; a smaller one is done before threads would have started.
constexpr std::size_t kThreadedVertices = 50000;
constexpr std::size_t kPerTask = 64;
constexpr unsigned kMaxThreads = 8;
// An outline with this many candidate points (the outer polygon of a large level holds every
// other first vertex) is not left to one thread: its points are shared out instead.
constexpr std::size_t kSharedCandidates = 1024;

unsigned ThreadsFor(const std::vector<polygon>& polygons, std::size_t n, unsigned asked) {
  if (asked != 0) return asked;
  std::size_t vertices = 0;
  for (std::size_t i = 0; i < n; ++i)
    vertices += static_cast<std::size_t>(std::max(polygons[i].VertexHigh, -1) + 1);
  return vertices < kThreadedVertices ? 1 : MachineThreads(kMaxThreads);
}

// Runs body(k, slot) for k in 0..n-1, in tasks of kPerTask.
template <class Body>
void ForEachIndex(std::size_t n, unsigned threads, Body&& body) {
  const std::size_t tasks = (n + kPerTask - 1) / kPerTask;
  RunTasks(tasks, threads, [&](std::size_t task, unsigned slot) {
    const std::size_t end = std::min(n, (task + 1) * kPerTask);
    for (std::size_t k = task * kPerTask; k < end; ++k) body(k, slot);
  });
}

// The boxes of all polygons; a coordinate that is not a finite number is an invalid operation.
std::vector<ContainerBox> ContainerBoxes(const std::vector<polygon>& polygons, std::size_t n,
                                         unsigned threads) {
  std::vector<ContainerBox> boxes(n);
  ForEachIndex(n, threads, [&](std::size_t i, unsigned) { boxes[i] = WidenedBox(polygons[i]); });
  for (const ContainerBox& box : boxes)
    if (!box.finite) ThrowInvalidOp();
  return boxes;
}

PointIndex FirstVertices(const std::vector<polygon>& polygons, std::size_t n) {
  std::vector<PointIndex::Point> points;
  points.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const polygon& p = polygons[i];
    if (p.VertexHigh >= 0)
      points.push_back({p.Vertices[0].X, p.Vertices[0].Y, static_cast<std::int32_t>(i)});
  }
  return PointIndex(std::move(points));
}

// Every outline adds one to the count of each first vertex inside it; a thread counts into its
// own array, and the sums do not depend on which thread tested what.
class ContainerCounts {
 public:
  ContainerCounts(const std::vector<polygon>& polygons, std::size_t n, unsigned threads,
                  const Deadline& deadline)
      : polygons_(polygons),
        n_(n),
        threads_(threads),
        boxes_(ContainerBoxes(polygons, n, threads)),
        first_vertices_(FirstVertices(polygons, n)) {
    scratch_.reserve(threads);
    for (unsigned slot = 0; slot < threads; ++slot)
      scratch_.emplace_back(deadline).counts.assign(n, 0);
  }

  std::vector<std::int32_t> Count() {
    ForEachIndex(n_, threads_,
                 [&](std::size_t j, unsigned slot) { TestOutline(j, scratch_[slot]); });
    for (Scratch& own : scratch_)
      for (const SharedOutline& outline : own.shared) TestSharedOutline(outline);
    std::vector<std::int32_t> counts(n_, 0);
    for (const Scratch& own : scratch_)
      for (std::size_t i = 0; i < n_; ++i) counts[i] += own.counts[i];
    return counts;
  }

 private:
  // An outline with very many candidates, its bands built, its points still to test.
  struct SharedOutline {
    std::vector<std::int32_t> candidates;
    EdgeBuckets bands;
  };

  struct Scratch {
    explicit Scratch(const Deadline& deadline) : pace(deadline, "nesting the polygons") {}
    // Steps are crossing tests of one edge; a thread counts its own.
    PacedCheck pace;
    std::vector<std::int32_t> counts;
    std::vector<std::int32_t> candidates;
    EdgeBuckets bands;
    std::vector<SharedOutline> shared;
  };

  // Whether outline j can contain anything: one vertex makes only an edge back to itself, and
  // an outline whose edges are all horizontal is crossed by none.
  bool CanContain(std::size_t j) const {
    return polygons_[j].VertexHigh >= 1 && boxes_[j].y0 < boxes_[j].y1;
  }

  // The first vertices in outline j's box, j's own left out.
  void Candidates(std::size_t j, std::vector<std::int32_t>& out) const {
    const ContainerBox& box = boxes_[j];
    out.clear();
    first_vertices_.ForEachIn(box.x0, box.x1, box.y0, box.y1, [&](std::int32_t i) {
      if (static_cast<std::size_t>(i) != j) out.push_back(i);
    });
  }

  bool Banded(std::size_t j, std::size_t candidates) const {
    return polygons_[j].VertexHigh >= kBandedVertices && candidates >= kBandedPoints;
  }

  void CountInside(const EdgeBuckets& bands, std::int32_t i, Scratch& own) {
    own.pace.Step(kBandedVertices);
    const Vertex& first = polygons_[i].Vertices[0];
    if (bands.Contains(first.X, first.Y)) ++own.counts[i];
  }

  void TestOutline(std::size_t j, Scratch& own) {
    own.pace.Step();
    if (!CanContain(j)) return;
    Candidates(j, own.candidates);
    own.pace.Step(own.candidates.size());
    if (own.candidates.empty()) return;
    const polygon& outline = polygons_[j];
    const Vertex* vertices = outline.Vertices.data();
    if (threads_ > 1 && own.candidates.size() >= kSharedCandidates &&
        Banded(j, own.candidates.size())) {
      // The bands are built here, beside the other outlines' tests; the points are tested after
      // this pass, by all threads.
      SharedOutline& shared = own.shared.emplace_back();
      shared.candidates.swap(own.candidates);
      shared.bands.Build(vertices, outline.VertexHigh, boxes_[j].y0, boxes_[j].y1);
      return;
    }
    if (Banded(j, own.candidates.size())) {
      own.bands.Build(vertices, outline.VertexHigh, boxes_[j].y0, boxes_[j].y1);
      for (const std::int32_t i : own.candidates) CountInside(own.bands, i, own);
    } else {
      const auto edges = static_cast<std::size_t>(outline.VertexHigh) + 1;
      for (const std::int32_t i : own.candidates) {
        own.pace.Step(edges);
        const Vertex& first = polygons_[i].Vertices[0];
        if (PointInVertices(first.X, first.Y, vertices, outline.VertexHigh)) ++own.counts[i];
      }
    }
  }

  void TestSharedOutline(const SharedOutline& outline) {
    ForEachIndex(outline.candidates.size(), threads_, [&](std::size_t k, unsigned slot) {
      CountInside(outline.bands, outline.candidates[k], scratch_[slot]);
    });
  }

  const std::vector<polygon>& polygons_;
  std::size_t n_;
  unsigned threads_;
  std::vector<ContainerBox> boxes_;
  PointIndex first_vertices_;
  std::vector<Scratch> scratch_;
};

}  // namespace

std::vector<std::int32_t> CountContainers(const std::vector<polygon>& polygons, std::size_t n,
                                          unsigned threads, const Deadline& deadline) {
  if (n < 2) return std::vector<std::int32_t>(n, 0);
  return ContainerCounts(polygons, n, ThreadsFor(polygons, n, threads), deadline).Count();
}

}  // namespace velmora
