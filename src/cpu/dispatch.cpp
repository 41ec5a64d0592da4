// Opcode dispatch tables of the three MC6809 opcode pages, laid out as the datasheet's
// opcode map: one row per high nibble, one column per low nibble. The opcodes that the
// datasheet leaves undefined are there too, as the processor runs them.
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
#include "cpu/cpu.h"
#include "cpu/handlers.h"

namespace ostra {

handler PFONCT[256];
handler PFONCTS[256];
handler PFONCTSS[256];

void CODE10xx() {
    m = fetch8();
    PFONCTS[m]();
}

void CODE11xx() {
    m = fetch8();
    PFONCTSS[m]();
}

namespace {

void P0();
void AGAIN2();
void AGAIN3();

const handler page0[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ NEGd    , NEGd    , TRAP    , COMd    , LSRd    , LSRd    , RORd    , ASRd    , ASLd    , ROLd    , DECd    , XDECd   , INCd    , TSTd    , JMPd    , CLRd    ,
  /* 1x */ CODE10xx, CODE11xx, NOP     , SYNC    , HCF     , HCF     , LBRA    , LBSR    , X18     , DAA     , ORCCi   , NOP     , ANDCCi  , SEX     , EXG     , TFR     ,
  /* 2x */ BRA     , BRN     , BHI     , BLS     , BCC     , BCS     , BNE     , BEQ     , BVC     , BVS     , BPL     , BMI     , BGE     , BLT     , BGT     , BLE     ,
  /* 3x */ LEAXx   , LEAYx   , LEASx   , LEAUx   , PSHS    , PULS    , PSHU    , PULU    , XANDCCi , RTS     , ABXi    , RTI     , CWAI    , MUL     , XRES    , SWI     ,
  /* 4x */ NEGAi   , NEGAi   , NGCAi   , COMAi   , LSRAi   , LSRAi   , RORAi   , ASRAi   , ASLAi   , ROLAi   , DECA    , XDECA   , INCA    , TSTAi   , XCLRA   , CLRA    ,
  /* 5x */ NEGBi   , NEGBi   , NGCBi   , COMBi   , LSRBi   , LSRBi   , RORBi   , ASRBi   , ASLBi   , ROLBi   , DECB    , XDECB   , INCB    , TSTBi   , XCLRB   , CLRB    ,
  /* 6x */ NEGx    , NEGx    , NGCx    , COMx    , LSRx    , LSRx    , RORx    , ASRx    , ASLx    , ROLx    , DECx    , XDECx   , INCx    , TSTx    , JMPx    , CLRx    ,
  /* 7x */ NEGe    , NEGe    , NGCe    , COMe    , LSRe    , LSRe    , RORe    , ASRe    , ASLe    , ROLe    , DECe    , XDECe   , INCe    , TSTe    , JMPe    , CLRe    ,
  /* 8x */ SUBAi   , CMPAi   , SBCAi   , SUBDi   , ANDAi   , BITAi   , LDAi    , XSTAi   , EORAi   , ADCAi   , ORAi    , ADDAi   , CMPXi   , BSR     , LDXi    , XSTXi   ,
  /* 9x */ SUBAd   , CMPAd   , SBCAd   , SUBDd   , ANDAd   , BITAd   , LDAd    , STAd    , EORAd   , ADCAd   , ORAd    , ADDAd   , CMPXd   , JSRd    , LDXd    , STXd    ,
  /* Ax */ SUBAx   , CMPAx   , SBCAx   , SUBDx   , ANDAx   , BITAx   , LDAx    , STAx    , EORAx   , ADCAx   , ORAx    , ADDAx   , CMPXx   , JSRx    , LDXx    , STXx    ,
  /* Bx */ SUBAe   , CMPAe   , SBCAe   , SUBDe   , ANDAe   , BITAe   , LDAe    , STAe    , EORAe   , ADCAe   , ORAe    , ADDAe   , CMPXe   , JSRe    , LDXe    , STXe    ,
  /* Cx */ SUBBi   , CMPBi   , SBCBi   , ADDDi   , ANDBi   , BITBi   , LDBi    , XSTBi   , EORBi   , ADCBi   , ORBi    , ADDBi   , LDDi    , HCF     , LDUi    , XSTUi   ,
  /* Dx */ SUBBd   , CMPBd   , SBCBd   , ADDDd   , ANDBd   , BITBd   , LDBd    , STBd    , EORBd   , ADCBd   , ORBd    , ADDBd   , LDDd    , STDd    , LDUd    , STUd    ,
  /* Ex */ SUBBx   , CMPBx   , SBCBx   , ADDDx   , ANDBx   , BITBx   , LDBx    , STBx    , EORBx   , ADCBx   , ORBx    , ADDBx   , LDDx    , STDx    , LDUx    , STUx    ,
  /* Fx */ SUBBe   , CMPBe   , SBCBe   , ADDDe   , ANDBe   , BITBe   , LDBe    , STBe    , EORBe   , ADCBe   , ORBe    , ADDBe   , LDDe    , STDe    , LDUe    , STUe    ,
};

// The rest of an instruction behind its prefix: page 0's handler of its opcode, one cycle for
// the prefix.
void P0() {
    cl += 1;
    page0[m]();
}

// Prefixes after a prefix: one cycle each, and the opcode after them read as the first
// prefix's. An instruction made longer than the fetch page allows by a run of prefixes reads
// on from its last prefix, as an instruction of its own would. A processor that finds nothing
// but prefixes all round the address space reads them for ever: it halts.
void again(const handler *page) {
    for (unsigned n = 0; n <= 0xFFFF; n++) {
        cl += 1;
        look_up_fetch_page(PC - 1);
        fetch_page.straight_until = 0;
        m = fetch8();
        if (m != 0x10 && m != 0x11) return page[m]();
    }
    start_waiting(WAIT_HALT);
}
void AGAIN2() { again(PFONCTS); }
void AGAIN3() { again(PFONCTSS); }

const handler page2[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 1x */ AGAIN2  , AGAIN2  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 2x */ XLBRA   , LBRN    , LBHI    , LBLS    , LBCC    , LBCS    , LBNE    , LBEQ    , LBVC    , LBVS    , LBPL    , LBMI    , LBGE    , LBLT    , LBGT    , LBLE    ,
  /* 3x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XSWI2   , SWI2    ,
  /* 4x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 5x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 6x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 7x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 8x */ P0      , P0      , P0      , CMPDi   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYi   , XLBRA   , LDYi    , P0      ,
  /* 9x */ P0      , P0      , P0      , CMPDd   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYd   , P0      , LDYd    , STYd    ,
  /* Ax */ P0      , P0      , P0      , CMPDx   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYx   , P0      , LDYx    , STYx    ,
  /* Bx */ P0      , P0      , P0      , CMPDe   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPYe   , P0      , LDYe    , STYe    ,
  /* Cx */ P0      , P0      , P0      , XADDDi  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , P0      , LDSi    , P0      ,
  /* Dx */ P0      , P0      , P0      , XADDDd  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSd    , STSd    ,
  /* Ex */ P0      , P0      , P0      , XADDDx  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSx    , STSx    ,
  /* Fx */ P0      , P0      , P0      , XADDDe  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , LDSe    , STSe    ,
};

const handler page3[256] = {
  /*        x0        x1        x2        x3        x4        x5        x6        x7        x8        x9        xA        xB        xC        xD        xE        xF */
  /* 0x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 1x */ AGAIN3  , AGAIN3  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 2x */ XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    , XNOP    ,
  /* 3x */ XNOP    , XNOP    , XNOP    , XNOP    , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XFIRQ   , SWI3    ,
  /* 4x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 5x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 6x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 7x */ P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      ,
  /* 8x */ P0      , P0      , P0      , CMPUi   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSi   , XLBRA   , XNOP    , P0      ,
  /* 9x */ P0      , P0      , P0      , CMPUd   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSd   , P0      , XNOP    , XNOP    ,
  /* Ax */ P0      , P0      , P0      , CMPUx   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSx   , P0      , XNOP    , XNOP    ,
  /* Bx */ P0      , P0      , P0      , CMPUe   , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , CMPSe   , P0      , XNOP    , XNOP    ,
  /* Cx */ P0      , P0      , P0      , XADDUi  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , P0      , XNOP    , P0      ,
  /* Dx */ P0      , P0      , P0      , XADDUd  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    ,
  /* Ex */ P0      , P0      , P0      , XADDUx  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    ,
  /* Fx */ P0      , P0      , P0      , XADDUe  , P0      , P0      , P0      , P0      , P0      , P0      , P0      , P0      , XNOP    , XNOP    , XNOP    , XNOP    ,
};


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
