// Script files: the main file's load and the layout of the engine's memory,
// the sprite-node pool set-up, the load of a script by id, and the RLE
// unpacker with its byte reader and byte writer.
#include "game/platform/platform.h"
#include "game/scripts/files.h"
#include "game/scripts/scripts.h"
#include "machine/instr.h"

// Each routine starts where the address plan puts it.
static_assert(kResLoadMain == 0x46CAC && kResLoadMainEnd == 0x46CC4);
static_assert(kResLayoutMain == 0x46CC4 && kResLayoutMainEnd == 0x46DD6);
static_assert(kResInitSpritePool == 0x46DD6 && kResInitSpritePoolEnd == 0x46E64);
static_assert(kResLoadScript == 0x46E64 && kResLoadScriptEnd == 0x46F28);
static_assert(kResUnpack == 0x46F28 && kResUnpackEnd == 0x46FA0);
static_assert(kResUnpackGetByte == 0x46FA0 && kResUnpackGetByteEnd == 0x46FC2);
static_assert(kResUnpackPutByte == 0x46FC2 && kResUnpackPutByteEnd == 0x46FE6);

// The main file: its name, a palette upload, then the load for script id 0.
// range $46CAC-$46CC4
void res_load_main() {
    switch (cpu.pc) {
    AT(0x46CAC):  // BSR.W $40C8A (sys_main_file_name)
        cyc(18); CALL(kSysMainFileName, 0x46CB0);
    AT(0x46CB0):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x46CB4):  // BSR.W $44DB8 (pal_request_upload)
        cyc(18); CALL(kPalRequestUpload, 0x46CB8);
    AT(0x46CB8):  // MOVEM.L (A7)+,D0-D7/A0-A6
        movem_pop(0x7FFF);
    AT(0x46CBC):  // MOVEQ #0,D2
        cyc(4); move_l(0, D{2});
    AT(0x46CBE):  // BSR.W $46E64 (res_load_script)
        cyc(18); CALL(kResLoadScript, 0x46CC2);
    AT(0x46CC2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The layout, from the file's headers. A0 is the layout's base register
// (work_area_start) from $46CE4 on; cells are addressed from it.
// range $46CC4-$46DD6
void res_layout_main() {
    uint32_t& base = cpu.a[0];
    switch (cpu.pc) {
    AT(0x46CC4):  // MOVEQ #2,D0
        cyc(4); move_l(2, D{0});
    AT(0x46CC6):  // JSR $474AE (file_open)
        cyc(20); CALL(kFileOpen, 0x46CCC);
    AT(0x46CCC):  // LEA $47FF8,A1
        cyc(12); cpu.a[1] = kFileHeader;
    AT(0x46CD2):  // MOVEQ #6,D1
        cyc(4); move_l(kScriptFileHeaderSize, D{1});
    AT(0x46CD4):  // BSR.W $475C2 (file_read)
        cyc(18); CALL(kFileRead, 0x46CD8);
    // Second entry: a main file met by id, open, its ScriptFileHeader read.
    AT(0x46CD8):  // LEA $47FFE,A1
        cyc(12); cpu.a[1] = kMainFileHeader;
    AT(0x46CDE):  // MOVEQ #16,D1
        cyc(4); move_l(kMainFileHeaderSize, D{1});
    AT(0x46CE0):  // BSR.W $475C2 (file_read)
        cyc(18); CALL(kFileRead, 0x46CE4);
    AT(0x46CE4):  // LEA -$3BE(A1),A0
        cyc(8); base = cpu.a[1] - (kMainFileHeader - kLayoutBase);
    // The registry at work_area_start, empty.
    AT(0x46CE8):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x46CEA):  // MOVE.W $3BE(A0),D1
        cyc(12); move_w(mem_read16(base + 0x3BE), D{1});
    AT(0x46CEE):  // MOVE.W D1,$3A(A0)
        cyc(12); move_w(D{1}, Mem{base + 0x3A});
    AT(0x46CF2):  // MOVE.L (A0),D0
        cyc(12); move_l(mem_read32(base), D{0});
    AT(0x46CF4):  // MOVE.L D0,$2E(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x2E});
    AT(0x46CF8):  // MOVE.L D0,$3E(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x3E});
    AT(0x46CFC):  // CLR.W $3C(A0)
        cyc(16); move_w(0, Mem{base + 0x3C});
    // The object table after 4 x max_scripts bytes.
    AT(0x46D00):  // LSL.L #2,D1
        cyc(12); lsl_l(2, D{1});
    AT(0x46D02):  // ADD.L D1,D0
        cyc(8); add_l(D{1}, D{0});
    AT(0x46D04):  // MOVE.L D0,$42(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x42});
    // The object pool after 6 x max_objects bytes. A table without room for
    // object 0's entry would put that entry inside object 0's own block: no
    // layout, as for a node count that does not fit.
    AT(0x46D08):  // MOVE.W $3C0(A0),D1
        cyc(12); move_w(mem_read16(base + 0x3C0), D{1});
    AT(0x46D0C):  // BEQ.W $46DCE
        cyc(10); if (cc_eq()) GOTO(0x46DCE);
    AT(0x46D10):  // MOVE.W D1,$4E(A0)
        cyc(12); move_w(D{1}, Mem{base + 0x4E});
    AT(0x46D14):  // MULU #6,D1
        cyc(46); mulu_w(kObjectEntrySize, D{1});
    AT(0x46D18):  // ADD.L D1,D0
        cyc(8); add_l(D{1}, D{0});
    AT(0x46D1A):  // MOVE.L D0,$46(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x46});
    AT(0x46D1E):  // MOVE.L D0,$4A(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x4A});
    // Its end: the next multiple of 16 above the sum; a sum that wrapped
    // round the address space leaves no pool and stops the load.
    AT(0x46D22):  // ADD.L $3C6(A0),D0
        cyc(18); add_l(mem_read32(base + 0x3C6), D{0});
    AT(0x46D26):  // ORI.B #15,D0
        cyc(8); set_byte(cpu.d[0], cpu.d[0] | 15); m68k_flags_logic(cpu.d[0], 1);
    AT(0x46D2A):  // ADDQ.L #1,D0
        cyc(8); add_l(1, D{0});
    AT(0x46D2C):  // CMP.L $46(A0),D0
        cyc(18); cmp(mem_read32(base + 0x46), cpu.d[0], 4);
    AT(0x46D30):  // BLS.W $46DCE
        cyc(10); if (cc_ls()) GOTO(0x46DCE);
    AT(0x46D34):  // MOVE.L D0,$54(A0)
        cyc(16); move_l(D{0}, Mem{base + 0x54});
    // The sprite-node area: (count + 3) AND $FFFF nodes, which give distinct
    // handles while the count's low word is at most 1,818 (a count that wraps
    // the sum below 3 is above that too), and which must lie below
    // work_area_end.
    AT(0x46D38):  // MOVE.L $3CA(A0),D1
        cyc(16); move_l(mem_read32(base + 0x3CA), D{1});
    AT(0x46D3C):  // CMPI.W #1818,D1
        cyc(8); cmp(kMaxSpriteNodeCount, cpu.d[1], 2);
    AT(0x46D40):  // BHI.W $46DCE
        cyc(10); if (cc_hi()) GOTO(0x46DCE);
    AT(0x46D44):  // ADDQ.W #3,D1
        cyc(4); add_w(3, D{1});
    AT(0x46D46):  // MULU #36,D1
        cyc(46); mulu_w(kSpriteNodeSize, D{1});
    AT(0x46D4A):  // ADD.L D0,D1
        cyc(8); add_l(D{0}, D{1});
    AT(0x46D4C):  // CMP.L 4(A0),D1
        cyc(18); cmp(mem_read32(base + 4), cpu.d[1], 4);
    AT(0x46D50):  // BHI.S $46DCE
        cyc(10); if (cc_hi()) GOTO(0x46DCE);
    AT(0x46D52):  // MOVE.L D1,$58(A0)
        cyc(16); move_l(D{1}, Mem{base + 0x58});
    AT(0x46D56):  // MOVE.L D1,$32(A0)
        cyc(16); move_l(D{1}, Mem{base + 0x32});
    AT(0x46D5A):  // MOVE.L D1,$36(A0)
        cyc(16); move_l(D{1}, Mem{base + 0x36});
    // Script memory: work_area_end comes down to its end, never up.
    AT(0x46D5E):  // ADD.L $3C2(A0),D1
        cyc(18); add_l(mem_read32(base + 0x3C2), D{1});
    AT(0x46D62):  // BCS.S $46D6E
        cyc(10); if (cc_cs()) GOTO(0x46D6E);
    AT(0x46D64):  // CMP.L 4(A0),D1
        cyc(18); cmp(mem_read32(base + 4), cpu.d[1], 4);
    AT(0x46D68):  // BHI.S $46D6E
        cyc(10); if (cc_hi()) GOTO(0x46D6E);
    AT(0x46D6A):  // MOVE.L D1,4(A0)
        cyc(16); move_l(D{1}, Mem{base + 4});
    // The body: at least a ScriptHeader, and it must fit.
    AT(0x46D6E):  // MOVE.L $3B8(A0),D0
        cyc(16); move_l(mem_read32(base + 0x3B8), D{0});
    AT(0x46D72):  // LSL.L #8,D0
        cyc(24); lsl_l(8, D{0});
    AT(0x46D74):  // LSR.L #8,D0
        cyc(24); cpu.d[0] = m68k_shift_right(cpu.d[0], 8, 4);
    AT(0x46D76):  // MOVEQ #22,D1
        cyc(4); move_l(kScriptFileHeaderSize + kMainFileHeaderSize, D{1});
    AT(0x46D78):  // SUB.L D1,D0
        cyc(8); sub_l(D{1}, D{0});
    AT(0x46D7A):  // MOVEQ #24,D1
        cyc(4); move_l(kScriptHeaderSize, D{1});
    AT(0x46D7C):  // CMP.L D1,D0
        cyc(6); cmp(cpu.d[1], cpu.d[0], 4);
    AT(0x46D7E):  // BLT.S $46DCE
        cyc(10); if (cc_lt()) GOTO(0x46DCE);
    AT(0x46D80):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x46D82):  // ADDQ.L #1,D1
        cyc(8); add_l(1, D{1});
    AT(0x46D84):  // ANDI.B #$FE,D1
        cyc(8); set_byte(cpu.d[1], cpu.d[1] & 0xFE); m68k_flags_logic(cpu.d[1], 1);
    AT(0x46D88):  // ADD.L $32(A0),D1
        cyc(18); add_l(mem_read32(base + 0x32), D{1});
    AT(0x46D8C):  // CMP.L 4(A0),D1
        cyc(18); cmp(mem_read32(base + 4), cpu.d[1], 4);
    AT(0x46D90):  // BHI.S $46DCE
        cyc(10); if (cc_hi()) GOTO(0x46DCE);
    AT(0x46D92):  // BSR.W $471DE (res_init_object_table)
        cyc(18); CALL(kResInitObjectTable, 0x46D96);
    AT(0x46D96):  // BSR.W $46DD6 (res_init_sprite_pool)
        cyc(18); CALL(kResInitSpritePool, 0x46D9A);
    // The body into script memory, packed or as it is.
    AT(0x46D9A):  // MOVEA.L $36(A0),A1
        cyc(16); cpu.a[1] = mem_read32(base + 0x36);
    AT(0x46D9E):  // MOVE.L D0,D1
        cyc(4); move_l(D{0}, D{1});
    AT(0x46DA0):  // MOVE.B $3B8(A0),$1E(A0)
        cyc(24); move_b(mem_read8(base + 0x3B8), Mem{base + 0x1E});
    AT(0x46DA6):  // BPL.S $46DAE
        cyc(10); if (cc_pl()) GOTO(0x46DAE);
    AT(0x46DA8):  // BSR.W $46F28 (res_unpack)
        cyc(18); CALL(kResUnpack, 0x46DAC);
    AT(0x46DAC):  // BRA.S $46DB2
        cyc(10); GOTO(0x46DB2);
    AT(0x46DAE):  // BSR.W $475C2 (file_read)
        cyc(18); CALL(kFileRead, 0x46DB2);
    AT(0x46DB2):  // BSR.W $47538 (file_close)
        cyc(18); CALL(kFileClose, 0x46DB6);
    AT(0x46DB6):  // BSR.W $4721A (res_register_script)
        cyc(18); CALL(kResRegisterScript, 0x46DBA);
    // Object 0.
    AT(0x46DBA):  // MOVEQ #0,D1
        cyc(4); move_l(0, D{1});
    AT(0x46DBC):  // BSR.W $47318 (res_create_object)
        cyc(18); CALL(kResCreateObject, 0x46DC0);
    AT(0x46DC0):  // CLR.W -$16(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] + kObjCurrentView});
    AT(0x46DC4):  // MOVE.L A0,$47CAA
        cyc(20); mem_write32(kGlobalVars, cpu.a[0]);
    AT(0x46DCA):  // MOVEQ #-1,D0 (the memory was laid out anew)
        cyc(4); move_l(0xFFFFFFFFu, D{0});
    AT(0x46DCC):  // RTS
        cyc(16); RTS();
    AT(0x46DCE):  // MOVE.W #11,D0
        cyc(8); move_w(kErrScriptMemoryFull, D{0});
    AT(0x46DD2):  // BSR.W $47848 (res_fatal_error)
        cyc(18); CALL_OUT(kResFatalError, 0x46DD6);
    BAD_ENTRY();
    }
}

// range $46DD6-$46E64
void res_init_sprite_pool() {
    switch (cpu.pc) {
    AT(0x46DD6):  // MOVEM.L D0-D1/A0-A1,-(A7)
        movem_push(reg_d(0) | reg_d(1) | reg_a(0) | reg_a(1));
    AT(0x46DDA):  // MOVEA.L $47C94,A0
        cyc(20); cpu.a[0] = mem_read32(kObjectPoolLimit);
    AT(0x46DE0):  // MOVE.L A0,D0
        cyc(4); move_l(A{0}, D{0});
    AT(0x46DE2):  // ADDI.L #$8000,D0
        cyc(16); add_l(0x8000, D{0});
    AT(0x46DE8):  // MOVE.L D0,$47C9C
        cyc(20); move_l(D{0}, Mem{kSpritePool});
    // Node $8000: the screen's root, clipped to 320x200.
    AT(0x46DEE):  // MOVE.W #$8000,$47CA2
        cyc(20); move_w(kScreenRootHandle, Mem{kScreenRootNode});
    AT(0x46DF6):  // CLR.L $0C(A0)
        cyc(24); move_l(0, Mem{cpu.a[0] + kSpriteNodeDrawnX});
    AT(0x46DFA):  // MOVE.W #319,$16(A0)
        cyc(16); move_w(319, Mem{cpu.a[0] + kSpriteNodeX});
    AT(0x46E00):  // MOVE.W #199,$18(A0)
        cyc(16); move_w(199, Mem{cpu.a[0] + kSpriteNodeY});
    // Node $8024: immediate drawing.
    AT(0x46E06):  // MOVE.W #$8024,$47CA4
        cyc(20); move_w(kDrawNodeHandle, Mem{kDrawNode});
    AT(0x46E0E):  // CLR.B $25(A0)
        cyc(16); move_b(0, Mem{cpu.a[0] + kSpriteNodeSize + kSpriteNodeLayer});
    // Node $8048: the mouse cursor, inactive.
    AT(0x46E12):  // MOVE.W #$8048,$47CA6
        cyc(20); move_w(kCursorNodeHandle, Mem{kCursorNode});
    AT(0x46E1A):  // CLR.L $54(A0)
        cyc(24); move_l(0, Mem{cpu.a[0] + 2 * kSpriteNodeSize + kSpriteNodeDrawnX});
    AT(0x46E1E):  // MOVE.B #$FE,$48(A0)
        cyc(16); move_b(0xFE, Mem{cpu.a[0] + 2 * kSpriteNodeSize + kSpriteNodeState});
    AT(0x46E24):  // CLR.B $47CA8
        cyc(20); move_b(0, Mem{kCursorEnabled});
    // The free list from node 3 to the area's end; none when no node is left.
    AT(0x46E2A):  // MOVE.W #$806C,D0
        cyc(8); move_w(kFirstFreeHandle, D{0});
    AT(0x46E2E):  // MOVE.W D0,$47CA0
        cyc(16); move_w(D{0}, Mem{kSpriteFreeList});
    AT(0x46E34):  // LEA $6C(A0),A0
        cyc(8); cpu.a[0] += 3 * kSpriteNodeSize;
    AT(0x46E38):  // MOVEA.L $47C98,A1
        cyc(20); cpu.a[1] = mem_read32(kSpriteAreaEnd);
    AT(0x46E3E):  // CMPA.L A1,A0
        cyc(6); cmp(cpu.a[1], cpu.a[0], 4);
    AT(0x46E40):  // BCS.S $46E4A
        cyc(10); if (cc_cs()) GOTO(0x46E4A);
    AT(0x46E42):  // CLR.W $47CA0
        cyc(20); move_w(0, Mem{kSpriteFreeList});
    AT(0x46E48):  // BRA.S $46E5E
        cyc(10); GOTO(0x46E5E);
    AT(0x46E4A):  // ADDI.W #36,D0
        cyc(8); add_w(kSpriteNodeSize, D{0});
    AT(0x46E4E):  // MOVE.W D0,4(A0)
        cyc(12); move_w(D{0}, Mem{cpu.a[0] + kSpriteNodeNextInObject});
    AT(0x46E52):  // LEA 36(A0),A0
        cyc(8); cpu.a[0] += kSpriteNodeSize;
    AT(0x46E56):  // CMPA.L A1,A0
        cyc(6); cmp(cpu.a[1], cpu.a[0], 4);
    AT(0x46E58):  // BCS.S $46E4A
        cyc(10); if (cc_cs()) BACK_TO(0x46E4A);
    AT(0x46E5A):  // CLR.W -32(A0)
        cyc(16); move_w(0, Mem{cpu.a[0] - kSpriteNodeSize + kSpriteNodeNextInObject});
    AT(0x46E5E):  // MOVEM.L (A7)+,D0-D1/A0-A1
        movem_pop(reg_d(0) | reg_d(1) | reg_a(0) | reg_a(1));
    AT(0x46E62):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $46E64-$46F28
void res_load_script() {
    switch (cpu.pc) {
    // The name into the string buffer (255 characters at most, then the
    // NUL), the letter after its last '.' made the machine's extension
    // letter unless that '.' ends the name.
    AT(0x46E64):  // MOVEQ #$41,D1
        cyc(4); move_l('A', D{1});
    AT(0x46E66):  // TST.B $47C5A
        cyc(16); tst(mem_read8(kMachineVariant), 1);
    AT(0x46E6C):  // BEQ.S $46E70
        cyc(10); if (cc_eq()) GOTO(0x46E70);
    AT(0x46E6E):  // MOVEQ #$43,D1
        cyc(4); move_l('C', D{1});
    AT(0x46E70):  // MOVEA.L $47D0E,A1
        cyc(20); cpu.a[1] = mem_read32(kStringAcc);
    AT(0x46E76):  // MOVE.L D3,-(A7)
        cyc(12); push_l(D{3});
    AT(0x46E78):  // MOVE.W #254,D3
        cyc(8); move_w(kNameLengthMax - 1, D{3});
    AT(0x46E7C):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x46E7E):  // MOVE.B (A0)+,(A1)+
        cyc(12); move_b(mem_read8(cpu.a[0]), Mem{cpu.a[1]}); cpu.a[0] += 1; cpu.a[1] += 1;
    AT(0x46E80):  // BEQ.S $46E92
        cyc(10); if (cc_eq()) GOTO(0x46E92);
    AT(0x46E82):  // CMPI.B #$2E,-1(A1)
        cyc(16); cmp('.', mem_read8(cpu.a[1] - 1), 1);
    AT(0x46E88):  // BNE.S $46E8C
        cyc(10); if (cc_ne()) GOTO(0x46E8C);
    AT(0x46E8A):  // MOVE.L A1,D0
        cyc(4); move_l(A{1}, D{0});
    AT(0x46E8C):  // DBF D3,$46E7E
        cyc(10); if (dbf(D{3})) BACK_TO(0x46E7E);
    AT(0x46E90):  // CLR.B (A1)
        cyc(12); move_b(0, Mem{cpu.a[1]});
    AT(0x46E92):  // MOVE.L (A7)+,D3
        cyc(12); move_l(m68k_pop32(), D{3});
    AT(0x46E94):  // TST.L D0
        cyc(4); tst(cpu.d[0], 4);
    AT(0x46E96):  // BEQ.S $46EA0
        cyc(10); if (cc_eq()) GOTO(0x46EA0);
    AT(0x46E98):  // MOVEA.L D0,A1
        cyc(4); cpu.a[1] = cpu.d[0];
    AT(0x46E9A):  // TST.B (A1)
        cyc(8); tst(mem_read8(cpu.a[1]), 1);
    AT(0x46E9C):  // BEQ.S $46EA0
        cyc(10); if (cc_eq()) GOTO(0x46EA0);
    AT(0x46E9E):  // MOVE.B D1,(A1)
        cyc(8); move_b(D{1}, Mem{cpu.a[1]});
    AT(0x46EA0):  // MOVEA.L $47D0E,A0
        cyc(20); cpu.a[0] = mem_read32(kStringAcc);
    AT(0x46EA6):  // TST.W D2
        cyc(4); tst(cpu.d[2], 2);
    AT(0x46EA8):  // BEQ.W $46CC4 (res_layout_main)
        cyc(10); if (cc_eq()) JUMP(kResLayoutMain);
    // Loaded already: nothing to do.
    AT(0x46EAC):  // BSR.W $47198 (res_find_script)
        cyc(18); CALL(kResFindScript, 0x46EB0);
    AT(0x46EB0):  // BNE.S $46EB6
        cyc(10); if (cc_ne()) GOTO(0x46EB6);
    AT(0x46EB2):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x46EB4):  // RTS
        cyc(16); RTS();
    AT(0x46EB6):  // MOVEQ #2,D0
        cyc(4); move_l(2, D{0});
    AT(0x46EB8):  // JSR $474AE (file_open)
        cyc(20); CALL(kFileOpen, 0x46EBE);
    AT(0x46EBE):  // LEA $47FF8,A1
        cyc(12); cpu.a[1] = kFileHeader;
    AT(0x46EC4):  // MOVEQ #6,D1
        cyc(4); move_l(kScriptFileHeaderSize, D{1});
    AT(0x46EC6):  // JSR $475C2 (file_read)
        cyc(20); CALL(kFileRead, 0x46ECC);
    AT(0x46ECC):  // TST.W 4(A1)
        cyc(12); tst(mem_read16(cpu.a[1] + 4), 2);
    AT(0x46ED0):  // BEQ.W $46CD8 (res_layout_main, a main file)
        cyc(10); if (cc_eq()) JUMP(kResLayoutMainById);
    AT(0x46ED4):  // MOVE.L (A1),D1
        cyc(12); move_l(mem_read32(cpu.a[1]), D{1});
    AT(0x46ED6):  // LSL.L #8,D1
        cyc(24); lsl_l(8, D{1});
    AT(0x46ED8):  // LSR.L #8,D1
        cyc(24); cpu.d[1] = m68k_shift_right(cpu.d[1], 8, 4);
    AT(0x46EDA):  // SUBQ.L #6,D1
        cyc(8); sub_l(kScriptFileHeaderSize, D{1});
    AT(0x46EDC):  // MOVE.B (A1),$47C5E
        cyc(20); move_b(mem_read8(cpu.a[1]), Mem{kResourceFlags});
    AT(0x46EE2):  // MOVEA.L $47C76,A1
        cyc(20); cpu.a[1] = mem_read32(kScriptMemoryEnd);
    // At least a ScriptHeader, and it must fit below work_area_end; the
    // layout's exit raises error 11.
    AT(0x46EE8):  // MOVEQ #24,D0
        cyc(4); move_l(kScriptHeaderSize, D{0});
    AT(0x46EEA):  // CMP.L D0,D1
        cyc(6); cmp(cpu.d[0], cpu.d[1], 4);
    AT(0x46EEC):  // BLT.W $46DCE
        cyc(10); if (cc_lt()) JUMP(kResLayoutFull);
    AT(0x46EF0):  // MOVE.L D1,D0
        cyc(4); move_l(D{1}, D{0});
    AT(0x46EF2):  // ADDQ.L #1,D0
        cyc(8); add_l(1, D{0});
    AT(0x46EF4):  // ANDI.B #$FE,D0
        cyc(8); set_byte(cpu.d[0], cpu.d[0] & 0xFE); m68k_flags_logic(cpu.d[0], 1);
    AT(0x46EF8):  // ADD.L A1,D0
        cyc(8); add_l(A{1}, D{0});
    AT(0x46EFA):  // CMP.L $47C44,D0
        cyc(22); cmp(mem_read32(kWorkAreaEnd), cpu.d[0], 4);
    AT(0x46F00):  // BHI.W $46DCE
        cyc(10); if (cc_hi()) JUMP(kResLayoutFull);
    AT(0x46F04):  // BTST #7,$47C5E
        cyc(20); btst(7, mem_read8(kResourceFlags));
    AT(0x46F0C):  // BEQ.S $46F12
        cyc(10); if (cc_eq()) GOTO(0x46F12);
    AT(0x46F0E):  // BSR.S $46F28 (res_unpack)
        cyc(18); CALL(kResUnpack, 0x46F10);
    AT(0x46F10):  // BRA.S $46F18
        cyc(10); GOTO(0x46F18);
    AT(0x46F12):  // JSR $475C2 (file_read)
        cyc(20); CALL(kFileRead, 0x46F18);
    AT(0x46F18):  // JSR $47538 (file_close)
        cyc(20); CALL(kFileClose, 0x46F1E);
    AT(0x46F1E):  // BSR.W $4721A (res_register_script)
        cyc(18); CALL(kResRegisterScript, 0x46F22);
    AT(0x46F22):  // MOVEQ #0,D0
        cyc(4); move_l(0, D{0});
    AT(0x46F24):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// The unpacker's registers: A5 destination, D6 end, A6 write position, D3
// column counter, D4 run counter, A3 read position, A4 buffer end.
// range $46F28-$46FA0
void res_unpack() {
    switch (cpu.pc) {
    AT(0x46F28):  // MOVEM.L D0-D7/A0-A6,-(A7)
        movem_push(0x7FFF);
    AT(0x46F2C):  // MOVEA.L A1,A5
        cyc(4); cpu.a[5] = cpu.a[1];
    AT(0x46F2E):  // MOVE.L A1,D6
        cyc(4); move_l(A{1}, D{6});
    AT(0x46F30):  // ADD.L D1,D6
        cyc(8); add_l(D{1}, D{6});
    AT(0x46F32):  // MOVEA.L D6,A6
        cyc(4); cpu.a[6] = cpu.d[6];
    AT(0x46F34):  // MOVEA.L $47874,A4
        cyc(20); cpu.a[4] = mem_read32(kBackPlaneZero);
    AT(0x46F3A):  // ADDA.L #30000,A4
        cyc(16); cpu.a[4] += kUnpackBufferBytes;
    AT(0x46F40):  // MOVEA.L A4,A3
        cyc(4); cpu.a[3] = cpu.a[4];
    AT(0x46F42):  // MOVEQ #1,D0
        cyc(4); move_l(1, D{0});
    AT(0x46F44):  // BTST #6,$47C5E
        cyc(20); btst(6, mem_read8(kResourceFlags));
    AT(0x46F4C):  // BEQ.S $46F50
        cyc(10); if (cc_eq()) GOTO(0x46F50);
    AT(0x46F4E):  // MOVEQ #8,D0
        cyc(4); move_l(8, D{0});
    AT(0x46F50):  // MOVE.W D0,$47C5C
        cyc(16); move_w(D{0}, Mem{kUnpackStep});
    AT(0x46F56):  // MOVE.W D0,D3
        cyc(4); move_w(D{0}, D{3});
    // One run per code byte until the last column is full.
    AT(0x46F58):  // TST.W D3
        cyc(4); tst(cpu.d[3], 2);
    AT(0x46F5A):  // BMI.W $46F9A
        cyc(10); if (cc_mi()) GOTO(0x46F9A);
    AT(0x46F5E):  // BSR.S $46FA0 (res_unpack_get_byte)
        cyc(18); CALL(kResUnpackGetByte, 0x46F60);
    AT(0x46F60):  // MOVEQ #0,D4
        cyc(4); move_l(0, D{4});
    AT(0x46F62):  // MOVE.B D0,D4
        cyc(4); move_b(D{0}, D{4});
    AT(0x46F64):  // BMI.S $46F72
        cyc(10); if (cc_mi()) GOTO(0x46F72);
    // A literal run: code 0 copies 65,536 bytes.
    AT(0x46F66):  // SUBQ.W #1,D4
        cyc(4); sub_w(1, D{4});
    AT(0x46F68):  // BSR.S $46FA0 (res_unpack_get_byte)
        cyc(18); CALL(kResUnpackGetByte, 0x46F6A);
    AT(0x46F6A):  // BSR.S $46FC2 (res_unpack_put_byte)
        cyc(18); CALL(kResUnpackPutByte, 0x46F6C);
    AT(0x46F6C):  // DBF D4,$46F68
        cyc(10); if (dbf(D{4})) BACK_TO(0x46F68);
    AT(0x46F70):  // BRA.S $46F58
        cyc(10); BACK_TO(0x46F58);
    // A repeat run: code $80 writes its byte 65,536 times.
    AT(0x46F72):  // ANDI.W #$7F,D4
        cyc(8); set_word(cpu.d[4], cpu.d[4] & 0x7F); m68k_flags_logic(cpu.d[4], 2);
    AT(0x46F76):  // SUBQ.W #1,D4
        cyc(4); sub_w(1, D{4});
    AT(0x46F78):  // BSR.S $46FA0 (res_unpack_get_byte)
        cyc(18); CALL(kResUnpackGetByte, 0x46F7A);
    AT(0x46F7A):  // BSR.S $46FC2 (res_unpack_put_byte)
        cyc(18); CALL(kResUnpackPutByte, 0x46F7C);
    AT(0x46F7C):  // DBF D4,$46F7A
        cyc(10); if (dbf(D{4})) BACK_TO(0x46F7A);
    AT(0x46F80):  // BRA.S $46F58
        cyc(10); BACK_TO(0x46F58);
    AT(0x46F9A):  // MOVEM.L (A7)+,D0-D7/A0-A6
        res_fix_text_marker(mem_read32(cpu.a[7] + 36), mem_read32(cpu.a[7] + 4));
        movem_pop(0x7FFF);
    AT(0x46F9E):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// range $46FA0-$46FC2
void res_unpack_get_byte() {
    switch (cpu.pc) {
    AT(0x46FA0):  // CMPA.L A4,A3
        cyc(6); cmp(cpu.a[4], cpu.a[3], 4);
    AT(0x46FA2):  // BNE.S $46FB8
        cyc(10); if (cc_ne()) GOTO(0x46FB8);
    AT(0x46FA4):  // MOVEA.L $47874,A1
        cyc(20); cpu.a[1] = mem_read32(kBackPlaneZero);
    AT(0x46FAA):  // MOVE.L #30000,D1
        cyc(12); move_l(kUnpackBufferBytes, D{1});
    AT(0x46FB0):  // JSR $475C2 (file_read)
        cyc(20); CALL(kFileRead, 0x46FB6);
    AT(0x46FB6):  // MOVEA.L A1,A3
        cyc(4); cpu.a[3] = cpu.a[1];
    AT(0x46FB8):  // MOVE.B (A3)+,D0
        cyc(8); move_b(mem_read8(cpu.a[3]), D{0}); cpu.a[3] += 1;
    AT(0x46FBA):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

// A column that would start at or past the body's end (a body shorter than
// eight bytes in eight columns) is passed over.
// range $46FC2-$46FE6
void res_unpack_put_byte() {
    switch (cpu.pc) {
    AT(0x46FC2):  // CMPA.L D6,A6
        cyc(6); cmp(cpu.d[6], cpu.a[6], 4);
    AT(0x46FC4):  // BCC.S $46FD0
        cyc(10); if (cc_cc()) GOTO(0x46FD0);
    AT(0x46FC6):  // MOVE.B D0,(A6)
        cyc(8); move_b(D{0}, Mem{cpu.a[6]});
    AT(0x46FC8):  // ADDA.W $47C5C,A6
        cyc(20); cpu.a[6] += sext16(mem_read16(kUnpackStep));
    AT(0x46FCE):  // RTS
        cyc(16); RTS();
    AT(0x46FD0):  // MOVEA.L A5,A6
        cyc(4); cpu.a[6] = cpu.a[5];
    AT(0x46FD2):  // ADDA.W $47C5C,A6
        cyc(20); cpu.a[6] += sext16(mem_read16(kUnpackStep));
    AT(0x46FD8):  // SUBA.W D3,A6
        cyc(8); cpu.a[6] -= sext16(cpu.d[3]);
    AT(0x46FDA):  // SUBQ.W #1,D3
        cyc(4); sub_w(1, D{3});
    AT(0x46FDC):  // BMI.S $46FE0
        cyc(10); if (cc_mi()) GOTO(0x46FE0);
    AT(0x46FDE):  // BRA.S $46FC2
        cyc(10); BACK_TO(0x46FC2);
    AT(0x46FE0):  // CLR.W D4
        cyc(4); move_w(0, D{4});
    AT(0x46FE2):  // RTS
        cyc(16); RTS();
    BAD_ENTRY();
    }
}

void res_fix_text_marker(uint32_t destination, uint32_t size) {
    if (size < 4) return;
    for (uint32_t i = 1; i + 4 <= size; ++i) {
        uint32_t p = destination + i;
        if (p > 0xFFFFFC) return;
        if (mem_peek8(p) == 0x4C && mem_peek8(p + 1) == 0x36 && mem_peek8(p + 2) == 0x3A &&
            mem_peek8(p + 3) == 0x14) {
            mem_poke8(p + 3, 0x0A);
            return;
        }
    }
}
