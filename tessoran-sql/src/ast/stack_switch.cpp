#include "stack_switch.h"

#if defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
// The frame pointer keeps the caller's stack pointer across the call; the unwind table describes
// the frame through it, so unwinding from the other stack continues on the caller's.
asm(R"(
  .text
  .p2align 4
  .globl tessoran_call_on_stack
  .hidden tessoran_call_on_stack
  .type tessoran_call_on_stack, @function
tessoran_call_on_stack:
  .cfi_startproc
  endbr64
  pushq %rbp
  .cfi_def_cfa_offset 16
  .cfi_offset %rbp, -16
  movq %rsp, %rbp
  .cfi_def_cfa_register %rbp
  movq %rdx, %rsp
  callq *%rsi
  movq %rbp, %rsp
  popq %rbp
  .cfi_def_cfa %rsp, 8
  retq
  .cfi_endproc
  .size tessoran_call_on_stack, .-tessoran_call_on_stack
)");
#endif
