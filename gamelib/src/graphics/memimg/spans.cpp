/*
 * Chooses the span set for the draws: built sets are kept only when the processor reports their
 * instructions, the highest runnable one is fixed on the first ActiveSpans call, and a test may
 * override it.
 */
#include "graphics/memimg/spans.h"

namespace gamelib::render {
namespace {

bool Runs(const SpanSet* set) {
  if (!set) return false;
#if defined(__x86_64__) || defined(__i386__)
  if (set == Avx2Spans()) return __builtin_cpu_supports("avx2");
  if (set == Avx512Spans()) return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
  return true;
}

const SpanSet* Best() {
  const std::vector<const SpanSet*> sets = RunnableSpanSets();
  return sets.empty() ? nullptr : sets.back();
}

const SpanSet* g_forced = nullptr;

}  // namespace

std::vector<const SpanSet*> RunnableSpanSets() {
  std::vector<const SpanSet*> sets;
  for (const SpanSet* set : {Sse2Spans(), Avx2Spans(), Avx512Spans()})
    if (Runs(set)) sets.push_back(set);
  return sets;
}

const SpanSet* ActiveSpans() {
  // Chosen once; a forced set wins while it is non-null, and forcing null restores this one.
  static const SpanSet* const best = Best();
  return g_forced ? g_forced : best;
}

void StreamEnd() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_sfence();
#endif
}

void UseSpansForTesting(const SpanSet* set) { g_forced = set; }

}  // namespace gamelib::render
