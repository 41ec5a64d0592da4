// Opcode dispatch tables of the three MC6809 opcode pages, laid out as the datasheet's
// opcode map: one row per high nibble, one column per low nibble.
//
// Handler names: mnemonic + addressing mode letter
//   i immediate (or inherent on an accumulator)   d direct   e extended   x indexed
// ___ marks an opcode the processor does not define (handled by `unknown`, a 2-cycle no-op).
// 0x01 (OP01, a two-byte no-op) and 0x02 (TRAP, the ROM hook entry) are the emulator's own.
#include "cpu/cpu.h"
#include "cpu/handlers.h"

namespace ostra {

handler PFONCT[256];
handler PFONCTS[256];
handler PFONCTSS[256];

// An undefined opcode costs the 2 cycles of the shortest instruction, one byte or two behind a
// prefix alike, so that a program run into data still lets time pass.
void unknown() { cl += 2; }

void CODE10xx() {
    m = fetch8();
    PFONCTS[m]();
}

void CODE11xx() {
    m = fetch8();
    PFONCTSS[m]();
}

namespace {

#define ___ unknown
const handler page0[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ NEGd    , OP01    , TRAP    , COMd    , LSRd    , ___     , RORd    , ASRd    , ASLd    , ROLd    , DECd    , ___     , INCd    , TSTd    , JMPd    , CLRd    ,
  /* 1x */ CODE10xx, CODE11xx, NOP     , SYNC    , ___     , ___     , LBRA    , LBSR    , ___     , DAA     , ORCCi   , ___     , ANDCCi  , SEX     , EXG     , TFR     ,
  /* 2x */ BRA     , BRN     , BHI     , BLS     , BCC     , BCS     , BNE     , BEQ     , BVC     , BVS     , BPL     , BMI     , BGE     , BLT     , BGT     , BLE     ,
  /* 3x */ LEAXx   , LEAYx   , LEASx   , LEAUx   , PSHS    , PULS    , PSHU    , PULU    , ___     , RTS     , ABXi    , RTI     , CWAI    , MUL     , ___     , SWI     ,
  /* 4x */ NEGAi   , ___     , ___     , COMAi   , LSRAi   , ___     , RORAi   , ASRAi   , ASLAi   , ROLAi   , DECA    , ___     , INCA    , TSTAi   , ___     , CLRA    ,
  /* 5x */ NEGBi   , ___     , ___     , COMBi   , LSRBi   , ___     , RORBi   , ASRBi   , ASLBi   , ROLBi   , DECB    , ___     , INCB    , TSTBi   , ___     , CLRB    ,
  /* 6x */ NEGx    , ___     , ___     , COMx    , LSRx    , ___     , RORx    , ASRx    , ASLx    , ROLx    , DECx    , ___     , INCx    , TSTx    , JMPx    , CLRx    ,
  /* 7x */ NEGe    , ___     , ___     , COMe    , LSRe    , ___     , RORe    , ASRe    , ASLe    , ROLe    , DECe    , ___     , INCe    , TSTe    , JMPe    , CLRe    ,
  /* 8x */ SUBAi   , CMPAi   , SBCAi   , SUBDi   , ANDAi   , BITAi   , LDAi    , ___     , EORAi   , ADCAi   , ORAi    , ADDAi   , CMPXi   , BSR     , LDXi    , ___     ,
  /* 9x */ SUBAd   , CMPAd   , SBCAd   , SUBDd   , ANDAd   , BITAd   , LDAd    , STAd    , EORAd   , ADCAd   , ORAd    , ADDAd   , CMPXd   , JSRd    , LDXd    , STXd    ,
  /* Ax */ SUBAx   , CMPAx   , SBCAx   , SUBDx   , ANDAx   , BITAx   , LDAx    , STAx    , EORAx   , ADCAx   , ORAx    , ADDAx   , CMPXx   , JSRx    , LDXx    , STXx    ,
  /* Bx */ SUBAe   , CMPAe   , SBCAe   , SUBDe   , ANDAe   , BITAe   , LDAe    , STAe    , EORAe   , ADCAe   , ORAe    , ADDAe   , CMPXe   , JSRe    , LDXe    , STXe    ,
  /* Cx */ SUBBi   , CMPBi   , SBCBi   , ADDDi   , ANDBi   , BITBi   , LDBi    , ___     , EORBi   , ADCBi   , ORBi    , ADDBi   , LDDi    , ___     , LDUi    , ___     ,
  /* Dx */ SUBBd   , CMPBd   , SBCBd   , ADDDd   , ANDBd   , BITBd   , LDBd    , STBd    , EORBd   , ADCBd   , ORBd    , ADDBd   , LDDd    , STDd    , LDUd    , STUd    ,
  /* Ex */ SUBBx   , CMPBx   , SBCBx   , ADDDx   , ANDBx   , BITBx   , LDBx    , STBx    , EORBx   , ADCBx   , ORBx    , ADDBx   , LDDx    , STDx    , LDUx    , STUx    ,
  /* Fx */ SUBBe   , CMPBe   , SBCBe   , ADDDe   , ANDBe   , BITBe   , LDBe    , STBe    , EORBe   , ADCBe   , ORBe    , ADDBe   , LDDe    , STDe    , LDUe    , STUe    ,
};

const handler page2[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 1x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 2x */ ___     , LBRN    , LBHI    , LBLS    , LBCC    , LBCS    , LBNE    , LBEQ    , LBVC    , LBVS    , LBPL    , LBMI    , LBGE    , LBLT    , LBGT    , LBLE    ,
  /* 3x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , SWI2    ,
  /* 4x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 5x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 6x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 7x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 8x */ ___     , ___     , ___     , CMPDi   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPYi   , ___     , LDYi    , ___     ,
  /* 9x */ ___     , ___     , ___     , CMPDd   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPYd   , ___     , LDYd    , STYd    ,
  /* Ax */ ___     , ___     , ___     , CMPDx   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPYx   , ___     , LDYx    , STYx    ,
  /* Bx */ ___     , ___     , ___     , CMPDe   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPYe   , ___     , LDYe    , STYe    ,
  /* Cx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , LDSi    , ___     ,
  /* Dx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , LDSd    , STSd    ,
  /* Ex */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , LDSx    , STSx    ,
  /* Fx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , LDSe    , STSe    ,
};

const handler page3[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 1x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 2x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 3x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , SWI3    ,
  /* 4x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 5x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 6x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 7x */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* 8x */ ___     , ___     , ___     , CMPUi   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPSi   , ___     , ___     , ___     ,
  /* 9x */ ___     , ___     , ___     , CMPUd   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPSd   , ___     , ___     , ___     ,
  /* Ax */ ___     , ___     , ___     , CMPUx   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPSx   , ___     , ___     , ___     ,
  /* Bx */ ___     , ___     , ___     , CMPUe   , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , CMPSe   , ___     , ___     , ___     ,
  /* Cx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* Dx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* Ex */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
  /* Fx */ ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     , ___     ,
};


#undef ___

}  // namespace

void setup_6809() {
    ccrest = ovfl = sign = res = m2 = m1 = 0;
    for (auto &r : exreg) r = nullptr;
    exreg[0x1] = &X;
    exreg[0x2] = &Y;
    exreg[0x3] = &U;
    exreg[0x4] = &S;
    exreg[0x5] = &PC;
    exreg[0x8] = &A;
    exreg[0x9] = &B;
    exreg[0xB] = &DP;
    for (int i = 0; i < 256; i++) {
        PFONCT[i] = page0[i];
        PFONCTS[i] = page2[i];
        PFONCTSS[i] = page3[i];
    }
}

}  // namespace ostra
