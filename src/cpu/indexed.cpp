// The MC6809 indexed addressing mode: one handler per postbyte, each forming the effective
// address M, consuming its offset bytes, stepping its register and adding its extra cycles.
// It never touches the operand itself.
#include "cpu/cpu.h"

namespace ostra {

index_handler INDEX[256];

namespace {

inline int sext8(unsigned v) { return static_cast<int8_t>(v & 0xFF); }
inline unsigned reg_d() { return (A << 8) | B; }

// A handler for each base register: R names X, Y, U or S inside the body.
#define FOR_XYUS(nx, ny, nu, ns, extra, body)                       \
    unsigned nx() { unsigned &R = X; cl += extra; body; return M; } \
    unsigned ny() { unsigned &R = Y; cl += extra; body; return M; } \
    unsigned nu() { unsigned &R = U; cl += extra; body; return M; } \
    unsigned ns() { unsigned &R = S; cl += extra; body; return M; }

// 5-bit constant offsets, 1 extra cycle; 0..F are 0 to 15, M0..MF are -16 to -1.
#define OFF5(o, nx, ny, nu, ns) FOR_XYUS(nx, ny, nu, ns, 1, M = (R + (o)) & 0xFFFF)

}  // namespace

//   postbytes 0x00-0x7F: n,R with a 5-bit offset
OFF5(0, i_d_5_0_X, i_d_5_0_Y, i_d_5_0_U, i_d_5_0_S)
OFF5(1, i_d_5_1_X, i_d_5_1_Y, i_d_5_1_U, i_d_5_1_S)
OFF5(2, i_d_5_2_X, i_d_5_2_Y, i_d_5_2_U, i_d_5_2_S)
OFF5(3, i_d_5_3_X, i_d_5_3_Y, i_d_5_3_U, i_d_5_3_S)
OFF5(4, i_d_5_4_X, i_d_5_4_Y, i_d_5_4_U, i_d_5_4_S)
OFF5(5, i_d_5_5_X, i_d_5_5_Y, i_d_5_5_U, i_d_5_5_S)
OFF5(6, i_d_5_6_X, i_d_5_6_Y, i_d_5_6_U, i_d_5_6_S)
OFF5(7, i_d_5_7_X, i_d_5_7_Y, i_d_5_7_U, i_d_5_7_S)
OFF5(8, i_d_5_8_X, i_d_5_8_Y, i_d_5_8_U, i_d_5_8_S)
OFF5(9, i_d_5_9_X, i_d_5_9_Y, i_d_5_9_U, i_d_5_9_S)
OFF5(10, i_d_5_A_X, i_d_5_A_Y, i_d_5_A_U, i_d_5_A_S)
OFF5(11, i_d_5_B_X, i_d_5_B_Y, i_d_5_B_U, i_d_5_B_S)
OFF5(12, i_d_5_C_X, i_d_5_C_Y, i_d_5_C_U, i_d_5_C_S)
OFF5(13, i_d_5_D_X, i_d_5_D_Y, i_d_5_D_U, i_d_5_D_S)
OFF5(14, i_d_5_E_X, i_d_5_E_Y, i_d_5_E_U, i_d_5_E_S)
OFF5(15, i_d_5_F_X, i_d_5_F_Y, i_d_5_F_U, i_d_5_F_S)
OFF5(-16, i_d_5_M0_X, i_d_5_M0_Y, i_d_5_M0_U, i_d_5_M0_S)
OFF5(-15, i_d_5_M1_X, i_d_5_M1_Y, i_d_5_M1_U, i_d_5_M1_S)
OFF5(-14, i_d_5_M2_X, i_d_5_M2_Y, i_d_5_M2_U, i_d_5_M2_S)
OFF5(-13, i_d_5_M3_X, i_d_5_M3_Y, i_d_5_M3_U, i_d_5_M3_S)
OFF5(-12, i_d_5_M4_X, i_d_5_M4_Y, i_d_5_M4_U, i_d_5_M4_S)
OFF5(-11, i_d_5_M5_X, i_d_5_M5_Y, i_d_5_M5_U, i_d_5_M5_S)
OFF5(-10, i_d_5_M6_X, i_d_5_M6_Y, i_d_5_M6_U, i_d_5_M6_S)
OFF5(-9, i_d_5_M7_X, i_d_5_M7_Y, i_d_5_M7_U, i_d_5_M7_S)
OFF5(-8, i_d_5_M8_X, i_d_5_M8_Y, i_d_5_M8_U, i_d_5_M8_S)
OFF5(-7, i_d_5_M9_X, i_d_5_M9_Y, i_d_5_M9_U, i_d_5_M9_S)
OFF5(-6, i_d_5_MA_X, i_d_5_MA_Y, i_d_5_MA_U, i_d_5_MA_S)
OFF5(-5, i_d_5_MB_X, i_d_5_MB_Y, i_d_5_MB_U, i_d_5_MB_S)
OFF5(-4, i_d_5_MC_X, i_d_5_MC_Y, i_d_5_MC_U, i_d_5_MC_S)
OFF5(-3, i_d_5_MD_X, i_d_5_MD_Y, i_d_5_MD_U, i_d_5_MD_S)
OFF5(-2, i_d_5_ME_X, i_d_5_ME_Y, i_d_5_ME_U, i_d_5_ME_S)
OFF5(-1, i_d_5_MF_X, i_d_5_MF_Y, i_d_5_MF_U, i_d_5_MF_S)

//   postbytes 0x80-0xFF (low five bits), the datasheet's form and extra cycles
/* 0x00 ,R+       */ FOR_XYUS(i_d_P1_X, i_d_P1_Y, i_d_P1_U, i_d_P1_S, 2, M = R; R = (R + 1) & 0xFFFF)
/* 0x01 ,R++      */ FOR_XYUS(i_d_P2_X, i_d_P2_Y, i_d_P2_U, i_d_P2_S, 3, M = R; R = (R + 2) & 0xFFFF)
/* 0x02 ,-R       */ FOR_XYUS(i_d_M1_X, i_d_M1_Y, i_d_M1_U, i_d_M1_S, 2, M = R = (R - 1) & 0xFFFF)
/* 0x03 ,--R      */ FOR_XYUS(i_d_M2_X, i_d_M2_Y, i_d_M2_U, i_d_M2_S, 3, M = R = (R - 2) & 0xFFFF)
/* 0x04 ,R        */ FOR_XYUS(i_d_X, i_d_Y, i_d_U, i_d_S, 0, M = R)
/* 0x05 B,R       */ FOR_XYUS(i_d_B_X, i_d_B_Y, i_d_B_U, i_d_B_S, 1, M = (R + sext8(B)) & 0xFFFF)
/* 0x06 A,R       */ FOR_XYUS(i_d_A_X, i_d_A_Y, i_d_A_U, i_d_A_S, 1, M = (R + sext8(A)) & 0xFFFF)
/* 0x08 n,R  8    */ FOR_XYUS(i_d_8_X, i_d_8_Y, i_d_8_U, i_d_8_S, 1, m = fetch8(); M = (R + sext8(m)) & 0xFFFF)
/* 0x09 n,R  16   */ FOR_XYUS(i_d_16_X, i_d_16_Y, i_d_16_U, i_d_16_S, 4, M = (R + fetch16()) & 0xFFFF)
/* 0x0B D,R       */ FOR_XYUS(i_d_D_X, i_d_D_Y, i_d_D_U, i_d_D_S, 4, M = (R + reg_d()) & 0xFFFF)
/* 0x11 [,R++]    */ FOR_XYUS(i_i_P2_X, i_i_P2_Y, i_i_P2_U, i_i_P2_S, 6, M = read16(R); R = (R + 2) & 0xFFFF)
/* 0x13 [,--R]    */ FOR_XYUS(i_i_M2_X, i_i_M2_Y, i_i_M2_U, i_i_M2_S, 6, R = (R - 2) & 0xFFFF; M = read16(R))
/* 0x14 [,R]      */ FOR_XYUS(i_i_0_X, i_i_0_Y, i_i_0_U, i_i_0_S, 3, M = read16(R))
/* 0x15 [B,R]     */ FOR_XYUS(i_i_B_X, i_i_B_Y, i_i_B_U, i_i_B_S, 4, M = read16(R + sext8(B)))
/* 0x16 [A,R]     */ FOR_XYUS(i_i_A_X, i_i_A_Y, i_i_A_U, i_i_A_S, 4, M = read16(R + sext8(A)))
/* 0x18 [n,R] 8   */ FOR_XYUS(i_i_8_X, i_i_8_Y, i_i_8_U, i_i_8_S, 4, m = fetch8(); M = read16(R + sext8(m)))
/* 0x19 [n,R] 16  */ FOR_XYUS(i_i_16_X, i_i_16_Y, i_i_16_U, i_i_16_S, 7, M = read16(R + fetch16()))
/* 0x1B [D,R]     */ FOR_XYUS(i_i_D_X, i_i_D_Y, i_i_D_U, i_i_D_S, 7, M = read16(R + reg_d()))

// The PC-relative and extended-indirect forms ignore the register bits.
/* 0x0C n,PCR 8   */ unsigned i_d_PC8() { cl += 1; m = fetch8(); return M = (PC + sext8(m)) & 0xFFFF; }
/* 0x0D n,PCR 16  */ unsigned i_d_PC16() { cl += 5; unsigned w = fetch16(); return M = (PC + w) & 0xFFFF; }
/* 0x1C [n,PCR] 8 */ unsigned i_i_PC8() { cl += 4; m = fetch8(); return M = read16(PC + sext8(m)); }
/* 0x1D [n,PCR] 16*/ unsigned i_i_PC16() { cl += 8; unsigned w = fetch16(); return M = read16(PC + w); }
/* 0x1F [n]       */ unsigned i_i_e16() { cl += 5; return M = read16(fetch16()); }
// Undefined postbytes address 0x0000 at no extra cost.
unsigned i_undoc() { return M = 0; }

#undef OFF5
#undef FOR_XYUS

namespace {

#define ___ i_undoc
// clang-format off
const index_handler postbytes[256] = {
  /*        x0          x1          x2          x3          x4          x5          x6          x7          x8          x9          xA          xB          xC          xD          xE          xF */
  /* 0x */ i_d_5_0_X , i_d_5_1_X , i_d_5_2_X , i_d_5_3_X , i_d_5_4_X , i_d_5_5_X , i_d_5_6_X , i_d_5_7_X , i_d_5_8_X , i_d_5_9_X , i_d_5_A_X , i_d_5_B_X , i_d_5_C_X , i_d_5_D_X , i_d_5_E_X , i_d_5_F_X ,
  /* 1x */ i_d_5_M0_X, i_d_5_M1_X, i_d_5_M2_X, i_d_5_M3_X, i_d_5_M4_X, i_d_5_M5_X, i_d_5_M6_X, i_d_5_M7_X, i_d_5_M8_X, i_d_5_M9_X, i_d_5_MA_X, i_d_5_MB_X, i_d_5_MC_X, i_d_5_MD_X, i_d_5_ME_X, i_d_5_MF_X,
  /* 2x */ i_d_5_0_Y , i_d_5_1_Y , i_d_5_2_Y , i_d_5_3_Y , i_d_5_4_Y , i_d_5_5_Y , i_d_5_6_Y , i_d_5_7_Y , i_d_5_8_Y , i_d_5_9_Y , i_d_5_A_Y , i_d_5_B_Y , i_d_5_C_Y , i_d_5_D_Y , i_d_5_E_Y , i_d_5_F_Y ,
  /* 3x */ i_d_5_M0_Y, i_d_5_M1_Y, i_d_5_M2_Y, i_d_5_M3_Y, i_d_5_M4_Y, i_d_5_M5_Y, i_d_5_M6_Y, i_d_5_M7_Y, i_d_5_M8_Y, i_d_5_M9_Y, i_d_5_MA_Y, i_d_5_MB_Y, i_d_5_MC_Y, i_d_5_MD_Y, i_d_5_ME_Y, i_d_5_MF_Y,
  /* 4x */ i_d_5_0_U , i_d_5_1_U , i_d_5_2_U , i_d_5_3_U , i_d_5_4_U , i_d_5_5_U , i_d_5_6_U , i_d_5_7_U , i_d_5_8_U , i_d_5_9_U , i_d_5_A_U , i_d_5_B_U , i_d_5_C_U , i_d_5_D_U , i_d_5_E_U , i_d_5_F_U ,
  /* 5x */ i_d_5_M0_U, i_d_5_M1_U, i_d_5_M2_U, i_d_5_M3_U, i_d_5_M4_U, i_d_5_M5_U, i_d_5_M6_U, i_d_5_M7_U, i_d_5_M8_U, i_d_5_M9_U, i_d_5_MA_U, i_d_5_MB_U, i_d_5_MC_U, i_d_5_MD_U, i_d_5_ME_U, i_d_5_MF_U,
  /* 6x */ i_d_5_0_S , i_d_5_1_S , i_d_5_2_S , i_d_5_3_S , i_d_5_4_S , i_d_5_5_S , i_d_5_6_S , i_d_5_7_S , i_d_5_8_S , i_d_5_9_S , i_d_5_A_S , i_d_5_B_S , i_d_5_C_S , i_d_5_D_S , i_d_5_E_S , i_d_5_F_S ,
  /* 7x */ i_d_5_M0_S, i_d_5_M1_S, i_d_5_M2_S, i_d_5_M3_S, i_d_5_M4_S, i_d_5_M5_S, i_d_5_M6_S, i_d_5_M7_S, i_d_5_M8_S, i_d_5_M9_S, i_d_5_MA_S, i_d_5_MB_S, i_d_5_MC_S, i_d_5_MD_S, i_d_5_ME_S, i_d_5_MF_S,
  /* 8x */ i_d_P1_X  , i_d_P2_X  , i_d_M1_X  , i_d_M2_X  , i_d_X     , i_d_B_X   , i_d_A_X   , ___       , i_d_8_X   , i_d_16_X  , ___       , i_d_D_X   , i_d_PC8   , i_d_PC16  , ___       , ___       ,
  /* 9x */ ___       , i_i_P2_X  , ___       , i_i_M2_X  , i_i_0_X   , i_i_B_X   , i_i_A_X   , ___       , i_i_8_X   , i_i_16_X  , ___       , i_i_D_X   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ,
  /* Ax */ i_d_P1_Y  , i_d_P2_Y  , i_d_M1_Y  , i_d_M2_Y  , i_d_Y     , i_d_B_Y   , i_d_A_Y   , ___       , i_d_8_Y   , i_d_16_Y  , ___       , i_d_D_Y   , i_d_PC8   , i_d_PC16  , ___       , ___       ,
  /* Bx */ ___       , i_i_P2_Y  , ___       , i_i_M2_Y  , i_i_0_Y   , i_i_B_Y   , i_i_A_Y   , ___       , i_i_8_Y   , i_i_16_Y  , ___       , i_i_D_Y   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ,
  /* Cx */ i_d_P1_U  , i_d_P2_U  , i_d_M1_U  , i_d_M2_U  , i_d_U     , i_d_B_U   , i_d_A_U   , ___       , i_d_8_U   , i_d_16_U  , ___       , i_d_D_U   , i_d_PC8   , i_d_PC16  , ___       , ___       ,
  /* Dx */ ___       , i_i_P2_U  , ___       , i_i_M2_U  , i_i_0_U   , i_i_B_U   , i_i_A_U   , ___       , i_i_8_U   , i_i_16_U  , ___       , i_i_D_U   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ,
  /* Ex */ i_d_P1_S  , i_d_P2_S  , i_d_M1_S  , i_d_M2_S  , i_d_S     , i_d_B_S   , i_d_A_S   , ___       , i_d_8_S   , i_d_16_S  , ___       , i_d_D_S   , i_d_PC8   , i_d_PC16  , ___       , ___       ,
  /* Fx */ ___       , i_i_P2_S  , ___       , i_i_M2_S  , i_i_0_S   , i_i_B_S   , i_i_A_S   , ___       , i_i_8_S   , i_i_16_S  , ___       , i_i_D_S   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ,
};
// clang-format on
#undef ___

}  // namespace

void setup_index() {
    for (int i = 0; i < 256; i++) INDEX[i] = postbytes[i];
}

}  // namespace ostra
