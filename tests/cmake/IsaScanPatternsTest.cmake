# The instruction-set scan's patterns against disassembled lines whose
# answer is known: valid instructions of a level never match, the first
# instruction above it does. -DSCAN=<path of LmxIsaScan.cmake>.
set(LMX_ISA_DEFINITIONS_ONLY ON)
include("${SCAN}")

# level | instruction text (as objdump prints it after "addr:\t") | hit
set(cases
  "sse2|pminsw %xmm1,%xmm0|OFF"
  "sse2|pmaxub %xmm1,%xmm0|OFF"
  "sse2|pextrw $0x1,%xmm0,%eax|OFF"
  "sse2|movapd %xmm1,%xmm0|OFF"
  "sse2|lock cmpxchg16b (%rdi)|OFF"
  "sse2|rep stos %rax,%es:(%rdi)|OFF"
  "sse2|call 0 <_ZN3nrv4vpextrbEv>|OFF"
  "sse2|movsd 0x0(%rip),%xmm0        # 10 <pext+0x10>|OFF"
  "sse2|pminsd %xmm1,%xmm0|ON"
  "sse2|haddpd %xmm1,%xmm0|ON"
  "sse2|vaddpd %xmm1,%xmm2,%xmm0|ON"
  "sse2|movbe (%rdi),%eax|ON"
  "sse3|haddpd %xmm1,%xmm0|OFF"
  "sse3|pshufb %xmm1,%xmm0|ON"
  "ssse3|pshufb %xmm1,%xmm0|OFF"
  "ssse3|movbe (%rdi),%eax|ON"
  "ssse3-movbe|movbe (%rdi),%eax|OFF"
  "ssse3-movbe|pextrb $0x1,%xmm0,%eax|ON"
  "sse4.1|pextrb $0x1,%xmm0,%eax|OFF"
  "sse4.1|pminsd %xmm1,%xmm0|OFF"
  "sse4.1|pcmpgtq %xmm1,%xmm0|ON"
  "sse4.1|vmovapd %xmm1,%xmm0|ON"
  "avx|vpextrb $0x1,%xmm0,%eax|OFF"
  "avx|vperm2f128 $0x31,%ymm0,%ymm0,%ymm0|OFF"
  "avx|vpermilpd $0x5,%ymm0,%ymm1|OFF"
  "avx|vaddpd %ymm1,%ymm2,%ymm0|OFF"
  "avx|vpaddd %xmm1,%xmm2,%xmm0|OFF"
  "avx|vpaddd %ymm1,%ymm2,%ymm0|ON"
  "avx|vfmadd231pd %ymm1,%ymm2,%ymm0|ON"
  "avx|vpbroadcastd %xmm0,%ymm0|ON"
  "avx|pext %eax,%ebx,%ecx|ON"
  "avx|tzcnt %eax,%eax|ON"
  "avx2-fma|vfmadd231ps %ymm1,%ymm2,%ymm0|OFF"
  "avx2-fma|vpaddd %ymm1,%ymm2,%ymm0|OFF"
  "avx2-fma|shlx %eax,%ebx,%ecx|ON"
  "avx2-fma|vaddps %zmm1,%zmm2,%zmm0|ON"
  "avx2-fma-bmi|shlx %eax,%ebx,%ecx|OFF"
  "avx2-fma-bmi|vaddps %ymm17,%ymm2,%ymm0|ON"
  "avx2-fma-bmi|vaddps %ymm1,%ymm2,%ymm0{%k1}|ON"
  "avx2-fma-bmi|movbe (%rdi),%eax|ON")

set(failed 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 level)
  list(GET parts 1 insn)
  list(GET parts 2 expected)
  lmx_isa_level("${level}")
  lmx_isa_hit("${insn}" hit)
  if(NOT hit STREQUAL expected)
    message(SEND_ERROR "${level}: '${insn}' gave ${hit}, expected ${expected}")
    math(EXPR failed "${failed} + 1")
  endif()
  # The scan only checks lines that pass the candidate filter: every hit must.
  lmx_isa_candidates(candidate)
  set(line "  1f0:\t${insn} ")
  if(hit AND NOT line MATCHES "${candidate}")
    message(SEND_ERROR "${level}: '${insn}' is a hit the candidate filter drops")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
list(LENGTH cases n)
message(STATUS "${n} cases, ${failed} wrong")
