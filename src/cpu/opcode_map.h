// The MC6809's opcode map and indexed-postbyte table as grids, laid out as the datasheet's:
// one ROW per high nibble, giving the handler of each low nibble in turn. The dispatch tables
// (cpu/dispatch.cpp, cpu/indexed.cpp) and the instruction loop's tables of labels
// (cpu/run_loop.cpp) are both made from them, so that the two cannot disagree.
//
// Handler names: mnemonic + addressing mode letter
//   i immediate (or inherent on an accumulator)   d direct   e extended   x indexed
// X... names an undefined opcode that does something no defined one does (XDEC, XCLR, XST,
// XADDD, XADDU, XRES, XSWI2, XFIRQ, X18, XNOP); NGC is NEG or COM as C says; HCF halts.
// In pages 2 and 3:
//   P0      an opcode the page does not define runs as page 0's, one cycle later (the
//           prefix ignored)
//   AGAIN2, AGAIN3   a second prefix is ignored: the first one chose the page
// 0x02 is also the ROM hooks' opcode (TRAP): at a hook site the hook, elsewhere NGC direct.
// Postbyte forms: i_d_ direct, i_i_ indirect address; ___ an undefined postbyte (i_undoc).
#pragma once

// APPLY(code, name) for each of a row's 16 entries, the code made of the row's high part and the
// column's digit (0x8 and 6 make 0x86; page0_0x8 and 6 make the label page0_0x86).
#define ROW_OF_16(APPLY, high, n0, n1, n2, n3, n4, n5, n6, n7, n8, n9, nA, nB, nC, nD, nE, nF) \
    APPLY(high##0, n0) APPLY(high##1, n1) APPLY(high##2, n2) APPLY(high##3, n3)            \
    APPLY(high##4, n4) APPLY(high##5, n5) APPLY(high##6, n6) APPLY(high##7, n7)            \
    APPLY(high##8, n8) APPLY(high##9, n9) APPLY(high##A, nA) APPLY(high##B, nB)            \
    APPLY(high##C, nC) APPLY(high##D, nD) APPLY(high##E, nE) APPLY(high##F, nF)

// clang-format off
// Page 0.
#define OPCODES_PAGE0(ROW) \
    /*       x0         x1         x2         x3         x4         x5         x6         x7         x8         x9         xA         xB         xC         xD         xE         xF         */ \
    ROW(0x0, NEGd    , NEGd    , TRAP    , COMd    , LSRd    , LSRd    , RORd    , ASRd    , ASLd    , ROLd    , DECd    , XDECd   , INCd    , TSTd    , JMPd    , CLRd    ) \
    ROW(0x1, CODE10xx, CODE11xx, NOP     , SYNC    , HCF     , HCF     , LBRA    , LBSR    , X18     , DAA     , ORCCi   , NOP     , ANDCCi  , SEX     , EXG     , TFR     ) \
    ROW(0x2, BRA     , BRN     , BHI     , BLS     , BCC     , BCS     , BNE     , BEQ     , BVC     , BVS     , BPL     , BMI     , BGE     , BLT     , BGT     , BLE     ) \
    ROW(0x3, LEAXx   , LEAYx   , LEASx   , LEAUx   , PSHS    , PULS    , PSHU    , PULU    , XANDCCi , RTS     , ABXi    , RTI     , CWAI    , MUL     , XRES    , SWI     ) \
    ROW(0x4, NEGAi   , NEGAi   , NGCAi   , COMAi   , LSRAi   , LSRAi   , RORAi   , ASRAi   , ASLAi   , ROLAi   , DECA    , XDECA   , INCA    , TSTAi   , XCLRA   , CLRA    ) \
    ROW(0x5, NEGBi   , NEGBi   , NGCBi   , COMBi   , LSRBi   , LSRBi   , RORBi   , ASRBi   , ASLBi   , ROLBi   , DECB    , XDECB   , INCB    , TSTBi   , XCLRB   , CLRB    ) \
    ROW(0x6, NEGx    , NEGx    , NGCx    , COMx    , LSRx    , LSRx    , RORx    , ASRx    , ASLx    , ROLx    , DECx    , XDECx   , INCx    , TSTx    , JMPx    , CLRx    ) \
    ROW(0x7, NEGe    , NEGe    , NGCe    , COMe    , LSRe    , LSRe    , RORe    , ASRe    , ASLe    , ROLe    , DECe    , XDECe   , INCe    , TSTe    , JMPe    , CLRe    ) \
    ROW(0x8, SUBAi   , CMPAi   , SBCAi   , SUBDi   , ANDAi   , BITAi   , LDAi    , XSTAi   , EORAi   , ADCAi   , ORAi    , ADDAi   , CMPXi   , BSR     , LDXi    , XSTXi   ) \
    ROW(0x9, SUBAd   , CMPAd   , SBCAd   , SUBDd   , ANDAd   , BITAd   , LDAd    , STAd    , EORAd   , ADCAd   , ORAd    , ADDAd   , CMPXd   , JSRd    , LDXd    , STXd    ) \
    ROW(0xA, SUBAx   , CMPAx   , SBCAx   , SUBDx   , ANDAx   , BITAx   , LDAx    , STAx    , EORAx   , ADCAx   , ORAx    , ADDAx   , CMPXx   , JSRx    , LDXx    , STXx    ) \
    ROW(0xB, SUBAe   , CMPAe   , SBCAe   , SUBDe   , ANDAe   , BITAe   , LDAe    , STAe    , EORAe   , ADCAe   , ORAe    , ADDAe   , CMPXe   , JSRe    , LDXe    , STXe    ) \
    ROW(0xC, SUBBi   , CMPBi   , SBCBi   , ADDDi   , ANDBi   , BITBi   , LDBi    , XSTBi   , EORBi   , ADCBi   , ORBi    , ADDBi   , LDDi    , HCF     , LDUi    , XSTUi   ) \
    ROW(0xD, SUBBd   , CMPBd   , SBCBd   , ADDDd   , ANDBd   , BITBd   , LDBd    , STBd    , EORBd   , ADCBd   , ORBd    , ADDBd   , LDDd    , STDd    , LDUd    , STUd    ) \
    ROW(0xE, SUBBx   , CMPBx   , SBCBx   , ADDDx   , ANDBx   , BITBx   , LDBx    , STBx    , EORBx   , ADCBx   , ORBx    , ADDBx   , LDDx    , STDx    , LDUx    , STUx    ) \
    ROW(0xF, SUBBe   , CMPBe   , SBCBe   , ADDDe   , ANDBe   , BITBe   , LDBe    , STBe    , EORBe   , ADCBe   , ORBe    , ADDBe   , LDDe    , STDe    , LDUe    , STUe    )

// Page 2, after the prefix 0x10.
#define OPCODES_PAGE2(ROW) \
    /*       x0         x1         x2         x3         x4         x5         x6         x7         x8         x9         xA         xB         xC         xD         xE         xF         */ \
    ROW(0x0, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x1, AGAIN2  , AGAIN2  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x2, XLBRA   , LBRN    , LBHI    , LBLS    , LBCC    , LBCS    , LBNE    , LBEQ    , LBVC    , LBVS    , LBPL    , LBMI    , LBGE    , LBLT    , LBGT    , LBLE    ) \
    ROW(0x3, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XSWI2   , SWI2    ) \
    ROW(0x4, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x5, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x6, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x7, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x8, P0      , P0      , P0      , CMPDi   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYi   , XLBRA   , LDYi    , P0      ) \
    ROW(0x9, P0      , P0      , P0      , CMPDd   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYd   , P0      , LDYd    , STYd    ) \
    ROW(0xA, P0      , P0      , P0      , CMPDx   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYx   , P0      , LDYx    , STYx    ) \
    ROW(0xB, P0      , P0      , P0      , CMPDe   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYe   , P0      , LDYe    , STYe    ) \
    ROW(0xC, P0      , P0      , P0      , XADDDi  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , P0      , LDSi    , P0      ) \
    ROW(0xD, P0      , P0      , P0      , XADDDd  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSd    , STSd    ) \
    ROW(0xE, P0      , P0      , P0      , XADDDx  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSx    , STSx    ) \
    ROW(0xF, P0      , P0      , P0      , XADDDe  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSe    , STSe    )

// Page 3, after the prefix 0x11.
#define OPCODES_PAGE3(ROW) \
    /*       x0         x1         x2         x3         x4         x5         x6         x7         x8         x9         xA         xB         xC         xD         xE         xF         */ \
    ROW(0x0, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x1, AGAIN3  , AGAIN3  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x2, XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    ) \
    ROW(0x3, XNOP    , XNOP    , XNOP    , XNOP    , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XFIRQ   , SWI3    ) \
    ROW(0x4, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x5, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x6, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x7, P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ) \
    ROW(0x8, P0      , P0      , P0      , CMPUi   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSi   , XLBRA   , XNOP    , P0      ) \
    ROW(0x9, P0      , P0      , P0      , CMPUd   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSd   , P0      , XNOP    , XNOP    ) \
    ROW(0xA, P0      , P0      , P0      , CMPUx   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSx   , P0      , XNOP    , XNOP    ) \
    ROW(0xB, P0      , P0      , P0      , CMPUe   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSe   , P0      , XNOP    , XNOP    ) \
    ROW(0xC, P0      , P0      , P0      , XADDUi  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , P0      , XNOP    , P0      ) \
    ROW(0xD, P0      , P0      , P0      , XADDUd  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    ) \
    ROW(0xE, P0      , P0      , P0      , XADDUx  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    ) \
    ROW(0xF, P0      , P0      , P0      , XADDUe  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    )

// Indexed postbytes.
#define INDEXED_POSTBYTES(ROW) \
    /*       x0           x1           x2           x3           x4           x5           x6           x7           x8           x9           xA           xB           xC           xD           xE           xF           */ \
    ROW(0x0, i_d_5_0_X , i_d_5_1_X , i_d_5_2_X , i_d_5_3_X , i_d_5_4_X , i_d_5_5_X , i_d_5_6_X , i_d_5_7_X , i_d_5_8_X , i_d_5_9_X , i_d_5_A_X , i_d_5_B_X , i_d_5_C_X , i_d_5_D_X , i_d_5_E_X , i_d_5_F_X ) \
    ROW(0x1, i_d_5_M0_X, i_d_5_M1_X, i_d_5_M2_X, i_d_5_M3_X, i_d_5_M4_X, i_d_5_M5_X, i_d_5_M6_X, i_d_5_M7_X, i_d_5_M8_X, i_d_5_M9_X, i_d_5_MA_X, i_d_5_MB_X, i_d_5_MC_X, i_d_5_MD_X, i_d_5_ME_X, i_d_5_MF_X) \
    ROW(0x2, i_d_5_0_Y , i_d_5_1_Y , i_d_5_2_Y , i_d_5_3_Y , i_d_5_4_Y , i_d_5_5_Y , i_d_5_6_Y , i_d_5_7_Y , i_d_5_8_Y , i_d_5_9_Y , i_d_5_A_Y , i_d_5_B_Y , i_d_5_C_Y , i_d_5_D_Y , i_d_5_E_Y , i_d_5_F_Y ) \
    ROW(0x3, i_d_5_M0_Y, i_d_5_M1_Y, i_d_5_M2_Y, i_d_5_M3_Y, i_d_5_M4_Y, i_d_5_M5_Y, i_d_5_M6_Y, i_d_5_M7_Y, i_d_5_M8_Y, i_d_5_M9_Y, i_d_5_MA_Y, i_d_5_MB_Y, i_d_5_MC_Y, i_d_5_MD_Y, i_d_5_ME_Y, i_d_5_MF_Y) \
    ROW(0x4, i_d_5_0_U , i_d_5_1_U , i_d_5_2_U , i_d_5_3_U , i_d_5_4_U , i_d_5_5_U , i_d_5_6_U , i_d_5_7_U , i_d_5_8_U , i_d_5_9_U , i_d_5_A_U , i_d_5_B_U , i_d_5_C_U , i_d_5_D_U , i_d_5_E_U , i_d_5_F_U ) \
    ROW(0x5, i_d_5_M0_U, i_d_5_M1_U, i_d_5_M2_U, i_d_5_M3_U, i_d_5_M4_U, i_d_5_M5_U, i_d_5_M6_U, i_d_5_M7_U, i_d_5_M8_U, i_d_5_M9_U, i_d_5_MA_U, i_d_5_MB_U, i_d_5_MC_U, i_d_5_MD_U, i_d_5_ME_U, i_d_5_MF_U) \
    ROW(0x6, i_d_5_0_S , i_d_5_1_S , i_d_5_2_S , i_d_5_3_S , i_d_5_4_S , i_d_5_5_S , i_d_5_6_S , i_d_5_7_S , i_d_5_8_S , i_d_5_9_S , i_d_5_A_S , i_d_5_B_S , i_d_5_C_S , i_d_5_D_S , i_d_5_E_S , i_d_5_F_S ) \
    ROW(0x7, i_d_5_M0_S, i_d_5_M1_S, i_d_5_M2_S, i_d_5_M3_S, i_d_5_M4_S, i_d_5_M5_S, i_d_5_M6_S, i_d_5_M7_S, i_d_5_M8_S, i_d_5_M9_S, i_d_5_MA_S, i_d_5_MB_S, i_d_5_MC_S, i_d_5_MD_S, i_d_5_ME_S, i_d_5_MF_S) \
    ROW(0x8, i_d_P1_X  , i_d_P2_X  , i_d_M1_X  , i_d_M2_X  , i_d_X     , i_d_B_X   , i_d_A_X   , ___       , i_d_8_X   , i_d_16_X  , ___       , i_d_D_X   , i_d_PC8   , i_d_PC16  , ___       , ___       ) \
    ROW(0x9, ___       , i_i_P2_X  , ___       , i_i_M2_X  , i_i_0_X   , i_i_B_X   , i_i_A_X   , ___       , i_i_8_X   , i_i_16_X  , ___       , i_i_D_X   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ) \
    ROW(0xA, i_d_P1_Y  , i_d_P2_Y  , i_d_M1_Y  , i_d_M2_Y  , i_d_Y     , i_d_B_Y   , i_d_A_Y   , ___       , i_d_8_Y   , i_d_16_Y  , ___       , i_d_D_Y   , i_d_PC8   , i_d_PC16  , ___       , ___       ) \
    ROW(0xB, ___       , i_i_P2_Y  , ___       , i_i_M2_Y  , i_i_0_Y   , i_i_B_Y   , i_i_A_Y   , ___       , i_i_8_Y   , i_i_16_Y  , ___       , i_i_D_Y   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ) \
    ROW(0xC, i_d_P1_U  , i_d_P2_U  , i_d_M1_U  , i_d_M2_U  , i_d_U     , i_d_B_U   , i_d_A_U   , ___       , i_d_8_U   , i_d_16_U  , ___       , i_d_D_U   , i_d_PC8   , i_d_PC16  , ___       , ___       ) \
    ROW(0xD, ___       , i_i_P2_U  , ___       , i_i_M2_U  , i_i_0_U   , i_i_B_U   , i_i_A_U   , ___       , i_i_8_U   , i_i_16_U  , ___       , i_i_D_U   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   ) \
    ROW(0xE, i_d_P1_S  , i_d_P2_S  , i_d_M1_S  , i_d_M2_S  , i_d_S     , i_d_B_S   , i_d_A_S   , ___       , i_d_8_S   , i_d_16_S  , ___       , i_d_D_S   , i_d_PC8   , i_d_PC16  , ___       , ___       ) \
    ROW(0xF, ___       , i_i_P2_S  , ___       , i_i_M2_S  , i_i_0_S   , i_i_B_S   , i_i_A_S   , ___       , i_i_8_S   , i_i_16_S  , ___       , i_i_D_S   , i_i_PC8   , i_i_PC16  , ___       , i_i_e16   )
// clang-format on
