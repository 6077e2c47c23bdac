# Fails when an object holds an instruction beyond its processor level, or
# (with -DNAMESPACE) a weak symbol outside the level's namespace, which the
# linker could share with another level's copy.
#   -DOBJDUMP, -DNM, -DLEVEL (a level of LmxLevels.cmake), -DOBJECTS, [-DNAMESPACE]
#
# Each disassembled line is split into its mnemonic (after any prefixes) and
# its operands; mnemonic patterns match the whole mnemonic, so a valid
# instruction never matches a longer or shorter name (vpextrb is no pext,
# pminsw is SSE2 while pminsd is SSE4.1).

# Whole mnemonics, by the extension that brings them.
set(m_avx "v[a-z0-9]+")
set(m_sse3 "addsubp[sd]|movddup|movshdup|movsldup|haddp[sd]|hsubp[sd]|lddqu|fisttp[slq]*")
set(m_ssse3 "pshufb|palignr|phadd(w|d|sw)|phsub(w|d|sw)|pabs[bwd]|pmaddubsw|pmulhrsw|psign[bwd]")
set(m_sse41 "blendp[sd]|blendvp[sd]|pblendw|pblendvb|ptest|pmov[sz]x(bw|bd|bq|wd|wq|dq)|roundp[sd]|rounds[sd]|dpp[sd]|pinsr[bdq]|pextr[bdq]|pmulld|pmuldq|pmin(sb|sd|uw|ud)|pmax(sb|sd|uw|ud)|insertps|extractps|movntdqa|packusdw|pcmpeqq|phminposuw|mpsadbw")
set(m_sse42 "pcmpgtq|pcmp[ei]str[im]|crc32[bwlq]?")
set(m_movbe "movbe[wlq]?")
set(m_bmi "andn[lq]?|bextr[lq]?|blsi[lq]?|blsmsk[lq]?|blsr[lq]?|tzcnt[wlq]?|bzhi[lq]?|pdep[lq]?|pext[lq]?|rorx[lq]?|sarx[lq]?|shlx[lq]?|shrx[lq]?|mulx[lq]?")
set(m_fma "vf(n?m(add|sub)|maddsub|msubadd)(132|213|231)(p|s)[sd]")
set(m_avx2 "vpbroadcast[bwdq]|vbroadcasti128|vperm2i128|vpermq|vpermd|vpermps|vpermpd|vinserti128|vextracti128|v(p?gather)[a-z0-9]+|vpblendd|vps[lr]lv[dq]|vpsrav[dq]|vpmaskmov[dq]")
# Operands: registers that only a later extension has.
set(o_ymm "%ymm")
set(o_avx512 "%zmm|%k[0-7]|%[xy]mm(1[6-9]|2[0-9]|3[01])([^0-9]|$)|\\{")

set(prefixes "lock|rep|repz|repnz|repe|repne|data16|addr32|notrack|bnd|cs|ds|es|ss|fs|gs|xacquire|xrelease|rex(\\.[WRXB]+)?|\\{vex\\}|\\{vex3\\}|\\{evex\\}")

# Sets forbid_m, forbid_o and forbid_ymm_int for a level.
macro(lmx_isa_level level)
set(forbid_ymm_int OFF)
set(all_m "${m_sse3}|${m_ssse3}|${m_sse41}|${m_sse42}|${m_movbe}|${m_bmi}")
if("${level}" STREQUAL "sse2")
  set(forbid_m "${m_avx}|${all_m}")
  set(forbid_o "${o_ymm}|${o_avx512}")
elseif("${level}" STREQUAL "sse3")
  set(forbid_m "${m_avx}|${m_ssse3}|${m_sse41}|${m_sse42}|${m_movbe}|${m_bmi}")
  set(forbid_o "${o_ymm}|${o_avx512}")
elseif("${level}" STREQUAL "ssse3")
  set(forbid_m "${m_avx}|${m_sse41}|${m_sse42}|${m_movbe}|${m_bmi}")
  set(forbid_o "${o_ymm}|${o_avx512}")
elseif("${level}" STREQUAL "ssse3-movbe")
  set(forbid_m "${m_avx}|${m_sse41}|${m_sse42}|${m_bmi}")
  set(forbid_o "${o_ymm}|${o_avx512}")
elseif("${level}" STREQUAL "sse4.1")
  set(forbid_m "${m_avx}|${m_sse42}|${m_movbe}|${m_bmi}")
  set(forbid_o "${o_ymm}|${o_avx512}")
elseif("${level}" STREQUAL "avx")
  set(forbid_m "${m_fma}|${m_avx2}|${m_movbe}|${m_bmi}")
  set(forbid_o "${o_avx512}")
  # AVX has 256-bit floating point only: an integer vp* form on ymm is AVX2
  # (vpermilps/pd, vperm2f128 and vptest are the AVX exceptions).
  set(forbid_ymm_int ON)
elseif("${level}" STREQUAL "avx2-fma")
  set(forbid_m "${m_movbe}|${m_bmi}")
  set(forbid_o "${o_avx512}")
elseif("${level}" STREQUAL "avx2-fma-bmi")
  set(forbid_m "${m_movbe}")
  set(forbid_o "${o_avx512}")
else()
  message(FATAL_ERROR "unknown level '${level}'")
endif()
endmacro()


# hit is ON when the instruction text of one objdump line (after "addr:\t")
# is beyond the level set by lmx_isa_level.
function(lmx_isa_hit insn hit)
  string(REGEX REPLACE "<[^>]*>" "" insn "${insn}")
  string(REGEX REPLACE "#.*$" "" insn "${insn}")
  string(STRIP "${insn}" insn)
  while(insn MATCHES "^(${prefixes})[ \t]+(.*)$")
    set(insn "${CMAKE_MATCH_${CMAKE_MATCH_COUNT}}")
  endwhile()
  set(${hit} OFF PARENT_SCOPE)
  if(NOT insn MATCHES "^([a-z0-9.]+)[ \t]*(.*)$")
    return()
  endif()
  set(mnemonic "${CMAKE_MATCH_1}")
  set(operands "${CMAKE_MATCH_2}")
  if(mnemonic MATCHES "^(${forbid_m})$" OR operands MATCHES "${forbid_o}")
    set(${hit} ON PARENT_SCOPE)
  elseif(forbid_ymm_int AND mnemonic MATCHES "^vp" AND NOT mnemonic MATCHES "^(vpermil|vperm2f128|vptest)"
         AND operands MATCHES "%ymm")
    set(${hit} ON PARENT_SCOPE)
  endif()
endfunction()

# Sets candidate to a pattern that every line with a hit matches (and few
# others): a forbidden mnemonic as a whole word anywhere on the line, or a
# forbidden operand anywhere. The scan ends each line with a space, so a
# mnemonic without operands is a whole word too (CMake's expressions allow
# nine groups: the word's bounds take none). A scan filters the lines of an
# object through it in one list(FILTER) and runs lmx_isa_hit on the rest
# only; a line-by-line loop over a large library's whole disassembly took
# most of a minute.
macro(lmx_isa_candidates candidate)
  set(${candidate} "[^a-z0-9.](${forbid_m})[^a-z0-9.]|${forbid_o}")
  if(forbid_ymm_int)
    string(APPEND ${candidate} "|%ymm")
  endif()
endmacro()

# Included by the pattern self-test: only the definitions above.
if(LMX_ISA_DEFINITIONS_ONLY)
  return()
endif()
# Empty list elements stay elements (they pass no filter below).
cmake_policy(SET CMP0007 NEW)
lmx_isa_level("${LEVEL}")
lmx_isa_candidates(candidate)

foreach(obj IN LISTS OBJECTS)
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${obj}" OUTPUT_VARIABLE dis RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${obj}")
  endif()
  string(REGEX REPLACE ";" "," dis "${dis}")
  string(REGEX REPLACE "\n" " ;" lines "${dis}")
  list(FILTER lines INCLUDE REGEX "^ +[0-9a-f]+:\t")
  list(FILTER lines INCLUDE REGEX "${candidate}")
  set(bad 0)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^ +[0-9a-f]+:\t(.*)$")
      continue()
    endif()
    lmx_isa_hit("${CMAKE_MATCH_1}" hit)
    if(hit)
      message(SEND_ERROR "${LEVEL}: ${obj}: ${line}")
      math(EXPR bad "${bad} + 1")
      if(bad GREATER 20)
        message(FATAL_ERROR "too many")
      endif()
    endif()
  endforeach()
  if(NAMESPACE)
    execute_process(COMMAND "${NM}" -C "${obj}" OUTPUT_VARIABLE syms)
    string(REGEX REPLACE ";" "," syms "${syms}")
    string(REGEX REPLACE "\n" ";" syms "${syms}")
    # Weak symbols outside the level's namespace, sanitizer and unwinder
    # helpers aside.
    list(FILTER syms INCLUDE REGEX "^[0-9a-f]+ [WVu] ")
    list(FILTER syms EXCLUDE REGEX "${NAMESPACE}::")
    list(FILTER syms EXCLUDE REGEX "__asan|__ubsan|__sanitizer|__clang_call_terminate|DW\\.ref\\.")
    foreach(s IN LISTS syms)
      message(SEND_ERROR "${LEVEL}: ${obj}: weak symbol outside the level namespace: ${s}")
    endforeach()
  endif()
endforeach()
