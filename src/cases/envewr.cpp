#include "cases/envewr.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "capsol/capsolv_report.h"
#include "common/pile_loop.h"
#include "cases/pile_report.h"
#include "cases/pile_summary.h"
#include "common/field_writers.h"
#include "common/run_files.h"
#include "common/status_messages.h"
#include "common/units.h"

namespace pilecap {

std::int32_t ENVTHRD(Model& m, std::int32_t piles) {
  // The accounting words keep the count of the two-thread rule; the region itself
  // formats piles, so it is not limited to two.
  apply_thread_rule(m, piles, true);
  return pile_loop_threads(m, piles, false);
}

void table_m_titles(Model& m) {
  static const io::Format kTableM("(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  static const io::Format kTableM30("(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  m.channels[16].write(kTableM, {});
  m.channels[18].write(kTableM, {});
  m.channels[30].write(kTableM30, {});
}

namespace {

// "1, 3, 5-8": the member numbers, runs of three or more as ranges.
std::string member_list(const std::vector<std::int32_t>& v) {
  std::string text;
  for (std::size_t i = 0; i < v.size();) {
    std::size_t j = i;
    while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    text += std::to_string(v[i]);
    if (j >= i + 2) {
      text += "-" + std::to_string(v[j]);
    } else if (j == i + 1) {
      text += ", " + std::to_string(v[j]);
    }
    i = j + 1;
  }
  return text;
}

// "1 (68.75 %), 3 (82.50 %)": the members with results for part of their load and the
// percentage reached, as the status report gives it.
std::string partial_list(const std::vector<EnvelopeMembers::Partial>& v) {
  static const io::Format kPercent("(F8.2)");
  std::string text;
  for (const EnvelopeMembers::Partial& p : v) {
    std::string percent = kPercent.to_string({100.0 * p.fraction});
    percent.erase(0, percent.find_first_not_of(' '));
    if (!text.empty()) text += ", ";
    text += std::to_string(p.member) + " (" + percent + " %)";
  }
  return text;
}

// The envelope's heading and its status line. An envelope is taken over the members
// that ended with results for their full load only: when some analysed member ended
// without results, one line under the heading says which it covers; when some has
// results for part of its load, one line names those left out; when none is left to
// cover, a note replaces its tables and false is returned.
bool envelope_heading(Model& m, std::int32_t kind, std::int32_t which) {
  const std::string_view word1 = kind == 1 ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
  const std::string_view word2 = kind == 1 ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view number = which == 1 ? "1" : "2";
  const std::string_view name = which == 1 ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  static const io::Format kHead("(/,/,/,5X,A,A,/,5X,A,A)");
  static const io::Format kWord("(A,A)");
  static const io::Format kStatus("(A,A,/,6X,A)");
  static const io::Format kNote("(5X,A)");
  for (int ch : {16, 18}) m.channels[ch].write(kHead, {word1, number, word2, name});
  m.channels[14].write(kWord, {word1, number});
  m.channels[19].write(kStatus, {word1, number, name});
  const EnvelopeMembers& members = m.pileAnalysis.envelopeMembers;
  const std::string member = kind == 1 ? "LOAD CASE" : "LOAD COMBINATION";
  const std::string leftOut = members.partial.empty() ? std::string()
                                                      : std::string("NOT IN ENVELOPE: ") +
                                                            (kind == 1 ? "LOAD CASE " : "LOAD COMB. ") +
                                                            partial_list(members.partial);
  auto left_out = [&] {
    if (leftOut.empty()) return;
    for (int ch : {16, 18}) m.channels[ch].write(kNote, {std::string_view(leftOut)});
  };
  if (members.withResults.empty()) {
    const std::string none =
        "NO " + member + " ENDED WITH RESULTS" + (members.partial.empty() ? "" : " FOR ITS FULL LOAD");
    const std::string note = none + ": THE ENVELOPE HAS NO VALUES";
    for (int ch : {16, 18}) m.channels[ch].write(kNote, {std::string_view(note)});
    left_out();
    m.channels[14].write_line(note);
    m.channels[19].write_line("    8 " + none);
    return false;
  }
  m.channels[19].write_line("    1 CALCULATED AND PRINTED");
  if (members.anyFailed()) {
    std::vector<std::int32_t> failed;
    for (std::int32_t k : members.analysed) {
      const bool stored =
          std::find(members.withResults.begin(), members.withResults.end(), k) != members.withResults.end();
      const bool partial = std::any_of(members.partial.begin(), members.partial.end(),
                                       [k](const EnvelopeMembers::Partial& e) { return e.member == k; });
      if (!stored && !partial) failed.push_back(k);
    }
    const std::string plural = members.withResults.size() > 1 ? "S " : " ";
    const std::string line = "OVER " + member + plural + member_list(members.withResults) + " (NO RESULTS FROM " +
                             member_list(failed) + ")";
    for (int ch : {16, 18}) m.channels[ch].write(kNote, {std::string_view(line)});
  }
  left_out();
  return true;
}

void cap_values(io::Channel& ch, const Model& m, const double* v, bool kip, bool results) {
  WRBLNK(ch, results ? 8 : 5);
  for (int i = 0; i < 3; ++i) {
    const double x = kip ? OUTKIP(m, v[i]) : v[i];
    if (results) WRREAL(ch, 18, 5, x);
    else WRREAL(ch, 19, 4, x);
  }
  WREOL(ch);
}

void envelope_cap_table(Model& m, const ResultSet& rs) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view F4 = u.OutForce4(), F3 = u.OutForce3(), dash = u.Dash(), L2 = u.SmallLength2(),
                         rad = u.Radian();
  static const io::Format kTitle("(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  static const io::Format kLoadHead("(/,/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  static const io::Format kForces("(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)");
  static const io::Format kMoments(
      "(/,10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)");
  static const io::Format kDispHead("(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  static const io::Format kDisp("(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)");
  static const io::Format kRot("(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)");
  for (int c : {16, 18}) {
    io::Channel& ch = m.channels[c];
    const bool results = c == 16;
    ch.write(kTitle, {});
    ch.write(kLoadHead, {});
    ch.write(kForces, {F4, F4, F4});
    cap_values(ch, m, rs.CapLoad.data(), true, results);
    ch.write(kMoments, {F3, dash, L2, F3, dash, L2, F3, dash, L2});
    cap_values(ch, m, rs.CapLoad.data() + 3, true, results);
    ch.write(kDispHead, {});
    ch.write(kDisp, {L2, L2, L2});
    cap_values(ch, m, rs.CapDisplacement.data(), false, results);
    ch.write(kRot, {rad, rad, rad});
    cap_values(ch, m, rs.CapDisplacement.data() + 3, false, results);
  }
  table_m_titles(m);

  detail_table(m, rs.CapLoad.data(), rs.CapDisplacement.data(), 6);
}

void section_a(const Model& m, const PileWorkSet& w, ReportText& out) { section_a_values(m, w, out, 6); }

// The pile-top table of the results file.
void pile_top_table(const Model& m, const PileWorkSet& w, ReportText& out) {
  const UnitLabels& u = m.unitLabels;
  const std::string_view L2 = u.SmallLength2(), rad = u.Radian(), F3 = u.OutForce3(), dash = u.Dash();
  static const io::Format kDispG("(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,"
                                 "'ROT. Y,',A3,3X,'ROT. Z,',A3,2X)");
  static const io::Format kForceG("(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,"
                                  "'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2)");
  static const io::Format kDispL("(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,"
                                 "'ROT. y,',A3,3X,'ROT. z,',A3,2X)");
  static const io::Format kForceL("(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,"
                                  "'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)");
  static const io::Format kStress("(/,5X,'STR,',A3,A1,A2,A2,A1)");
  auto row = [&](int first, int count, bool kip) {
    out.blanks(3);
    for (int k = first; k < first + count; ++k) {
      const double v = w.head[static_cast<std::size_t>(k - 1)];
      out.real(13, 4, kip ? OUTKIP(m, v) : v);
    }
    out.eol();
  };
  pile_top_global_title(out, w.pile);
  out.put(kDispG, {L2, L2, L2, rad, rad, rad});
  row(1, 6, false);
  out.put(kForceG, {F3, F3, F3, F3, dash, L2, F3, dash, L2, F3, dash, L2});
  row(7, 6, true);
  out.put(kStress, {F3, u.Slash(), L2, u.Power(), u.Two()});
  row(13, 1, true);
  pile_top_local_title(out);
  out.put(kDispL, {L2, L2, L2, rad, rad, rad});
  row(14, 6, false);
  out.put(kForceL, {F3, F3, F3, F3, dash, L2, F3, dash, L2, F3, dash, L2});
  row(20, 6, true);
  out.put(kStress, {F3, u.Slash(), L2, u.Power(), u.Two()});
  row(13, 1, true);
}

struct PileTexts {
  PileWorkSet work;
  ReportText detail, scratch, results;
  bool readable = true;  // the scratch records read back
  std::string reason;    // why they did not
};

}  // namespace

void section_a_values(const Model& m, const PileWorkSet& w, ReportText& out, int values) {
  static const io::Format kPile("('* PILE GROUP *',I6)");
  static const io::Format kGlobal("(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
  static const io::Format kLocal("(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
  static const io::Format kEffects("(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  auto hv = [&](int k) { return w.head[static_cast<std::size_t>(k - 1)]; };
  auto line = [&](int disp, int force) {
    out.blanks(5);
    for (int k = disp; k < disp + values; ++k) {
      out.real(15, 8, hv(k));
      out.blanks(2);
    }
    out.blanks(5);
    for (int k = force; k < force + values; ++k) {
      out.real(15, 8, hv(k));
      out.blanks(2);
    }
    out.real(15, 8, hv(2 * values + 1));
    out.eol();
  };
  out.put(kPile, {std::int64_t{w.pile}});
  out.put(kGlobal, {});
  line(1, 1 + values);
  out.put(kLocal, {});
  line(14, 14 + values);
  out.put(kEffects, {});
  PTABWR(m, w, out);
}

void pile_top_global_title(ReportText& out, std::int32_t pile) {
  static const io::Format kPile("(/,/,7X,'* PILE GROUP *',I6)");
  static const io::Format kTitle("(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
  static const io::Format kGlobal("(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
                                  "'---------------------------------------',/)");
  out.put(kPile, {std::int64_t{pile}});
  out.put(kTitle, {});
  out.put(kGlobal, {});
}

void pile_top_local_title(ReportText& out) {
  static const io::Format kLocal("(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
                                 "'---------------------------------------',/)");
  out.put(kLocal, {});
}

void write_results(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status, const ResultForms& forms) {
  const std::int32_t N = m.pileTables.PileCount;
  const RunControl& rc = m.runControl;
  const std::int32_t type = m.runStatus.AnalysisType;

  std::int32_t axialFlag = 1;
  for (std::int32_t p = 1; p <= N; ++p) {
    if (m.pileTables.arrays.LsCurve[pile_slot(p)] <= 0) {
      axialFlag = -1;
      break;
    }
  }
  const ResultSet& rs = which == 1   ? m.pileAnalysis.MinEnvelope
                        : which == 2 ? m.pileAnalysis.MaxEnvelope
                                     : m.pileAnalysis.CaseResults;
  if (which == 1 || which == 2) {
    if (!envelope_heading(m, kind, which)) return;
    forms.capTable(m, rs);
  }
  m.channels[14].write_line("* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  if (!rewrite_run_channel(m, status, 13)) return;

  const EnvelopeControl& ec = m.input.envelopeControl;
  const std::int32_t option = kind == 0 ? ec.CurrentPrintOption : kind == 1 ? ec.CasePrintOption : ec.CombPrintOption;
  const std::int32_t every = kind == 0 ? ec.CurrentPrintEvery : kind == 1 ? ec.CasePrintEvery : ec.CombPrintEvery;
  const bool topTable = (kind == 0 || kind == 1 || kind == 2) && option > 0;
  const bool nodeTable = ((kind == 0 || kind == 1) && option > 0) || (kind == 2 && option > 1);
  const std::int32_t envFlag = kind == 0 ? 0 : 1;

  const std::int32_t threads = ENVTHRD(m, N);
  // Piles are formatted in blocks of two per thread (at least eight piles) and appended
  // in pile order: the text held at once stays small (its pages are touched once per
  // run and reused), and a thread that the machine holds up delays only the end of its
  // block. (An ordered loop, one pile at a time, stalled every thread behind any
  // preempted one.) Two sets of buffers: while the other threads format a block, two
  // threads hand the one before to the files, then join them. Handing a block on takes
  // longer than formatting it on many threads, so blocks are kept short: the writes
  // then run beside the formatting instead of after it (eight piles per thread left
  // the last block's writes, a third of the text, to one thread at the end). Each pile
  // reads its scratch records back from its own text and forms its rows of the summary
  // tables, so the summary needs no second pass over the file and only appends the rows.
  const std::int32_t block = std::max<std::int32_t>(8, 2 * threads);
  const std::int32_t blocks = N > 0 ? (N + block - 1) / block : 0;
  const auto held = static_cast<std::size_t>(std::min(block, std::max(N, 0)));
  // A single thread hands a block on before it formats the next: one set serves it.
  const std::size_t sets = threads == 1 ? 1 : 2;
  std::vector<PileTexts> texts(sets * held);
  std::vector<ScratchPile> piles(static_cast<std::size_t>(std::max(N, 0)));
  auto texts_of = [&](std::int32_t p) -> PileTexts& {
    const std::int32_t b = (p - 1) / block;
    return texts[static_cast<std::size_t>(b) % sets * held + static_cast<std::size_t>((p - 1) % block)];
  };
  std::string unreadable;  // the first pile's reason, in pile order
  // Block b's texts in pile order: the detail file, and the results and scratch files;
  // two threads hand on one part each, one thread both. Each file takes a block's texts
  // in one call.
  std::vector<std::string_view> detailViews, resultViews, scratchViews;
  auto hand_on = [&](std::int32_t b, bool detail, bool results) {
    const std::int32_t first = b * block + 1, last = std::min(N, (b + 1) * block);
    auto hand = [&](std::vector<std::string_view>& views, int channel, ReportText PileTexts::*part) {
      views.clear();
      for (std::int32_t p = first; p <= last; ++p) views.emplace_back((texts_of(p).*part).text);
      m.channels[channel].write_texts(views);
      for (std::int32_t p = first; p <= last; ++p) (texts_of(p).*part).text.clear();
    };
    if (detail) hand(detailViews, 14, &PileTexts::detail);
    if (results) {
      hand(scratchViews, 13, &PileTexts::scratch);
      hand(resultViews, 16, &PileTexts::results);
      for (std::int32_t p = first; p <= last; ++p) {
        const PileTexts& t = texts_of(p);
        if (!t.readable && unreadable.empty()) unreadable = t.reason;
      }
    }
  };
  // The flags of the summary tables, whose rows each pile forms in the loop.
  const PrintFlags summaryFlags = PRTSEL(m, envFlag, axialFlag, rc.AxialDistSwitch, type);
  const double start = wall_seconds();
  const Model& cm = m;
  // Each block is one call on the run's team, whose end is the block's end: members 0
  // and 1 first hand the block before on, then every member takes the block's piles one
  // at a time while there are any. The call after the last block hands that one on. A
  // pile or a hand-on that throws ends the loop: no member starts another pile, and the
  // team throws the exception again here once the call's members are done.
  const int members = m.team.size_for(threads);
  std::atomic<bool> failed{false};
  auto noting = [&](auto&& work) {
    try {
      work();
    } catch (...) {
      failed.store(true, std::memory_order_relaxed);
      throw;
    }
  };
  for (std::int32_t b = 0; b < blocks || (b == blocks && blocks > 0); ++b) {
    const std::int32_t last = std::min(N, (b + 1) * block);
    std::atomic<std::int32_t> next{b * block + 1};
    m.team.run(members, [&](int me, int team) {
      if (b > 0 && me < 2) noting([&] { hand_on(b - 1, team == 1 || me == 1, me == 0); });
      if (b == blocks) return;
      for (std::int32_t p = next.fetch_add(1, std::memory_order_relaxed);
           p <= last && !failed.load(std::memory_order_relaxed); p = next.fetch_add(1, std::memory_order_relaxed)) {
        noting([&] {
          cm.team.enter_chunk(TeamLoop::results, p);
          PileTexts& t = texts_of(p);
          form_work_set(cm, rs, p, t.work);
          forms.sectionA(cm, t.work, t.detail);
          forms.headRecords(cm, t.work, t.scratch);
          if (topTable) forms.pileTop(cm, t.work, t.results);
          if (nodeTable) {
            static const io::Format kEffects("(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
            t.results.put(kEffects, {});
            const PrintFlags flags = PRTSEL(cm, envFlag, t.work.axialCurve, rc.AxialDistSwitch, type);
            COLHEAD(cm.columnHeads, 0, flags, t.results);
            DEPTHTAB(cm, flags, every, t.work, t.results);
          }
          PILEMNMX(cm, t.work, t.scratch);
          ScratchPile& back = piles[static_cast<std::size_t>(p - 1)];
          t.readable = parse_pile_scratch(t.scratch.text, p, back, t.reason, forms.plane);
          if (t.readable) form_summary_rows(back, summaryFlags, forms.plane);
        });
      }
    });
  }
  m.runControl.PrintTime += wall_seconds() - start;

  io::Channel& scratch = m.channels[13];
  const bool wrote = !scratch.failed();
  if (!scratch.close() || !wrote) {
    m.fail(status, kStatusRunFile,
           {"    Names.dat RECORD 17: " + m.files.name(17), "    PILE SCRATCH FILE COULD NOT BE WRITTEN"});
    return;
  }
  if (!unreadable.empty()) {
    m.fail(status, kStatusRunFile,
           {"    Names.dat RECORD 17: " + m.files.name(17), "    PILE SCRATCH FILE NOT READ BACK IN FULL: " + unreadable});
    return;
  }
  forms.summary(m, piles, summaryFlags);
}

void ENVEWR(Model& m, std::int32_t kind, std::int32_t which, std::int32_t& status) {
  static constexpr ResultForms kSpatial{envelope_cap_table, section_a, write_head_records, pile_top_table, TOPSUM, false};
  write_results(m, kind, which, status, kSpatial);
}

}  // namespace pilecap
